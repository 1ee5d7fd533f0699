/*
 * Measures the blank margin that lines share and strips such a margin from a text. The counter
 * takes pieces or whole lines and works out its total in Columns; the cutter removes up to a given
 * number. Both remember their place in a line between calls.
 */
#include "banner/file/LeftMargin.h"

#include <algorithm>

namespace orivane {

namespace {

bool IsBlank(char byte) { return byte == ' ' || byte == '\0'; }

}  // namespace

void LeftMarginCount::Feed(BytesView bytes) {
  split_.Feed(
      bytes, [this](BytesView piece) { Take(piece); }, [this] { EndLine(); });
}

void LeftMarginCount::AddLine(BytesView line) {
  Take(line);
  EndLine();
}

void LeftMarginCount::Take(BytesView piece) {
  length_ += piece.size();
  if (!inMargin_) return;
  const auto blank = std::find_if_not(piece.begin(), piece.end(), IsBlank);
  blanks_ += static_cast<std::uint64_t>(blank - piece.begin());
  // Only a piece blank to its end leaves the margin open for the next one.
  inMargin_ = blank == piece.end();
}

void LeftMarginCount::EndLine() {
  if (length_ > 0) {
    fewestBlanks_ = std::min(fewestBlanks_, blanks_);
    shortest_ = std::min(shortest_, length_);
  }
  length_ = 0;
  blanks_ = 0;
  inMargin_ = true;
}

std::uint64_t LeftMarginCount::Columns() {
  split_.Finish([this](BytesView piece) { Take(piece); });
  // Counts a last line without CR LF; after a complete line the length is 0 and nothing changes.
  EndLine();
  if (shortest_ == kNone) return 0;
  // Four blanks and a letter, beside a line of three blanks: fewest 3, shortest 3, so min(3, 2) =
  // 2.
  return std::min(fewestBlanks_, shortest_ - 1);
}

Bytes LeftMarginCut::Cut(BytesView bytes) {
  Bytes out;
  out.reserve(bytes.size());
  split_.Feed(
      bytes, [this, &out](BytesView piece) { Take(piece, out); },
      [this, &out] {
        out += "\r\n";
        column_ = 0;
        inMargin_ = true;
      });
  return out;
}

Bytes LeftMarginCut::Finish() {
  Bytes out;
  split_.Finish([this, &out](BytesView piece) { Take(piece, out); });
  return out;
}

void LeftMarginCut::Take(BytesView piece, Bytes& out) {
  if (inMargin_) {
    std::size_t cut = 0;
    while (cut < piece.size() && column_ < columns_ && IsBlank(piece[cut])) {
      ++cut;
      ++column_;
    }
    piece.remove_prefix(cut);
    if (!piece.empty()) inMargin_ = false;
  }
  out.append(piece);
}

}  // namespace orivane
