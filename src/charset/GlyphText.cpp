#include "charset/GlyphText.h"

#include <cstring>

namespace orivane {

namespace {

// Whether each of the eight bytes is from ' ' to '~': none below 0x20, none above 0x7E.
bool AllPrintableAscii(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t below = (word - kOnes * 0x20) & ~word;
  const std::uint64_t above = (word + kOnes * (0x7F - 0x7E)) | word;
  return ((below | above) & kHighs) == 0;
}

// The printable ASCII characters, from ' ' on.
constexpr char kAscii[] =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

}  // namespace

GlyphTextConverter::GlyphTextConverter(TerminalCharset charset, std::string_view lineEnd)
    : charset_(std::move(charset)), lineEnd_(lineEnd), padded_(256) {
  for (std::size_t byte = 0; byte < padded_.size(); ++byte) {
    const std::string_view glyph = charset_.Glyph(static_cast<std::uint8_t>(byte));
    if (glyph.size() > 3) {
      padded_.clear();
      return;
    }
    padded_[byte].size = static_cast<std::uint8_t>(glyph.size());
    std::memcpy(padded_[byte].bytes, glyph.data(), glyph.size());
    if (byte >= 0x20 && byte <= 0x7E && glyph != std::string_view(&kAscii[byte - 0x20], 1)) {
      asciiKept_ = false;
    }
  }
}

void GlyphTextConverter::Convert(BytesView bytes, std::string& out) {
  if (padded_.empty() || lineEnd_.size() > 3) {
    out.reserve(out.size() + bytes.size() * 3);
    Walk(
        bytes,
        [&](BytesView run) {
          for (const char c : run) out += charset_.Glyph(static_cast<std::uint8_t>(c));
        },
        [&] { out += lineEnd_; });
    return;
  }
  // Each byte gives a glyph or a line end of at most three bytes, the first perhaps a CR held from
  // the piece before as well, and every glyph's copy writes four.
  const PaddedGlyph* const glyphs = padded_.data();
  const std::size_t start = out.size();
  out.resize(start + bytes.size() * 3 + 8);
  char* end = out.data() + start;
  Walk(
      bytes,
      [&](BytesView run) {
        const auto* at = reinterpret_cast<const unsigned char*>(run.data());
        const unsigned char* const stop = at + run.size();
        // A banner is mostly blanks and printable ASCII, which every set writes as itself: eight
        // such bytes at a time are copied as they are.
        const auto putOne = [&](const unsigned char byte) {
          const PaddedGlyph& glyph = glyphs[byte];
          std::memcpy(end, glyph.bytes, sizeof glyph.bytes);
          end += glyph.size;
        };
        while (asciiKept_ && stop - at >= 8) {
          std::uint64_t word;
          std::memcpy(&word, at, sizeof word);
          if (AllPrintableAscii(word)) {
            std::memcpy(end, at, sizeof word);
            end += sizeof word;
          } else {
            for (int i = 0; i < 8; ++i) putOne(at[i]);
          }
          at += sizeof word;
        }
        for (; at != stop; ++at) putOne(*at);
      },
      [&] {
        std::memcpy(end, lineEnd_.data(), lineEnd_.size());
        end += lineEnd_.size();
      });
  out.resize(static_cast<std::size_t>(end - out.data()));
}

template <typename PutGlyphs, typename PutLineEnd>
void GlyphTextConverter::Walk(BytesView bytes, PutGlyphs putGlyphs, PutLineEnd putLineEnd) {
  split_.Feed(
      bytes,
      [&](BytesView run) {
        lineLength_ += run.size();
        putGlyphs(run);
      },
      [&] {
        EndLine();
        putLineEnd();
      });
}

std::string GlyphTextConverter::Finish() {
  std::string out;
  split_.Finish([&](BytesView run) {
    lineLength_ += run.size();
    for (const char c : run) out += charset_.Glyph(static_cast<std::uint8_t>(c));
  });
  // A last line without its CR LF, or a last block without its empty line, is not a banner's.
  if (lineLength_ > 0 || blockLines_ > 0) blocksAlike_ = false;
  finished_ = true;
  return out;
}

TextShape GlyphTextConverter::Shape() const {
  TextShape shape;
  shape.widestLine = widestLine_ > lineLength_ ? widestLine_ : lineLength_;
  if (finished_ && blocksAlike_ && firstBlockLines_ > 0) shape.letterLines = firstBlockLines_ + 1;
  return shape;
}

void GlyphTextConverter::EndLine() {
  if (lineLength_ > widestLine_) widestLine_ = lineLength_;
  if (lineLength_ > 0) {
    ++blockLines_;
  } else if (blockLines_ == 0) {
    blocksAlike_ = false;  // two empty lines in a row, or one at the start
  } else {
    if (firstBlockLines_ == 0) {
      firstBlockLines_ = blockLines_;
    } else if (blockLines_ != firstBlockLines_) {
      blocksAlike_ = false;
    }
    blockLines_ = 0;
  }
  lineLength_ = 0;
}

}  // namespace orivane
