/*
 * Finds the blank margin that a banner's lines share, then leaves it out. The count has to see the
 * whole text first, since any later line may have a smaller margin; the cut is then built with
 * that number. Both keep their line state between calls, so a piece may end between CR and LF.
 */
#include "spooler/LeftMargin.h"

#include <algorithm>

namespace orivane {

namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;

bool IsBlank(unsigned char byte) { return byte == ' ' || byte == 0; }

}  // namespace

void LeftMarginCount::Feed(BytesView bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (pendingCr_) {
      pendingCr_ = false;
      if (byte == kLf) {
        EndLine();
        continue;
      }
      Put(kCr);
    }
    if (byte == kCr) {
      pendingCr_ = true;
      continue;
    }
    Put(byte);
  }
}

void LeftMarginCount::Put(unsigned char byte) {
  ++length_;
  if (inMargin_ && IsBlank(byte)) {
    ++blanks_;
  } else {
    inMargin_ = false;
  }
}

void LeftMarginCount::EndLine() {
  // An empty line has no margin to measure; counted, it would bring the result down to 0.
  if (length_ > 0) {
    fewestBlanks_ = std::min(fewestBlanks_, blanks_);
    shortest_ = std::min(shortest_, length_);
  }
  length_ = 0;
  blanks_ = 0;
  inMargin_ = true;
}

std::uint64_t LeftMarginCount::Columns() {
  if (pendingCr_) {
    pendingCr_ = false;
    Put(kCr);
  }
  EndLine();
  if (shortest_ == kNone) return 0;
  // Lines of 3 blanks and of 4 blanks with a letter give min(3, 3 - 1) = 2.
  return std::min(fewestBlanks_, shortest_ - 1);
}

Bytes LeftMarginCut::Cut(BytesView bytes) {
  if (columns_ == 0) return Bytes(bytes);
  Bytes out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (pendingCr_) {
      pendingCr_ = false;
      if (byte == kLf) {
        out += static_cast<char>(kLf);
        column_ = 0;
        inMargin_ = true;
        continue;
      }
    }
    // The CR still goes out below, as a byte that is not blank; the flag only lets a following LF
    // start a new line.
    if (byte == kCr) pendingCr_ = true;
    if (inMargin_ && column_ < columns_ && IsBlank(byte)) {
      ++column_;
      continue;
    }
    inMargin_ = false;
    out += c;
  }
  return out;
}

}  // namespace orivane
