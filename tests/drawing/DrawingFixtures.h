#pragma once
// Banner lines as the renderer writes them, for the drawing's tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "banner/file/BannerLetters.h"
#include "drawing/BannerView.h"
#include "engine/BannerLines.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"
#include "picture/PlainRequest.h"
#include "support/BytesTesting.h"

namespace orivane::drawing::fixtures {

struct LineSink {
  std::vector<Bytes> lines{Bytes()};
  void WriteBanner(BytesView bytes) { lines.back().append(bytes); }
  void EndBannerLine() { lines.emplace_back(); }
};

// The banner of `text` at `scale`, every dot built from `fill` (none: as entered).
inline std::vector<Bytes> Banner(BytesView text, int scale, std::optional<BytesView> fill) {
  const FontWindow window = MachineFontWindow(FontTable());
  BannerLines banner(scale, fill);
  LineSink sink;
  GlyphBits glyph;
  for (const char character : text) {
    LoadGlyphBits(&window, static_cast<std::uint8_t>(character), glyph);
    banner.WriteCharacter(sink, glyph, character);
  }
  sink.lines.pop_back();
  return sink.lines;
}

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
