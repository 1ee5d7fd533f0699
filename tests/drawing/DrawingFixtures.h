#pragma once
// Banner lines as the renderer writes them, for the drawing's tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "banner/file/BannerLetters.h"
#include "drawing/BannerView.h"
#include "engine/Font.h"
#include "picture/PlainRequest.h"
#include "support/BannerLinesOf.h"
#include "support/BytesTesting.h"

namespace orivane::drawing::fixtures {

using support::BannerLinesOf;
using support::LineSink;

// Lines as the drawing reads them: the distinct letters and their sequence, viewed as the module
// is handed them.
struct Viewed {
  explicit Viewed(const std::vector<Bytes>& lines) : letters(BannerLetters::Of(lines)) {
    for (const BannerLetters::Letter& letter : letters.Letters()) {
      plain.push_back({letter.across, letter.down,
                       reinterpret_cast<const std::uint8_t*>(letter.cells.data()),
                       letter.lineEnds.data()});
    }
    view = {plain, letters.Sequence()};
  }
  Viewed(const Viewed&) = delete;
  Viewed& operator=(const Viewed&) = delete;

  BannerLetters letters;
  std::vector<OrivaneLetter> plain;
  BannerView view;
};

// The dot of glyph `code` at dot column k, dot row j (1 to 8), from our font.
inline bool GlyphDot(std::uint8_t code, int k, int j) {
  return (FontTable()[code * 8u + static_cast<unsigned>(j - 1)] >> (8 - k)) & 1u;
}

}  // namespace orivane::drawing::fixtures
