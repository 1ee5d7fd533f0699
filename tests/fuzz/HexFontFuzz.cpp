// libFuzzer on the .hex reader: any bytes are a font or a problem naming a line, never a read
// past their end; each glyph is 8 or 16 dots wide and 16 rows high, and a font maps no more
// characters than the bytes have lines.
#include <algorithm>
#include <string_view>

#include "FuzzCheck.h"
#include "fonts/HexFont.h"

namespace orivane {

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FontRead read = ReadHex(bytes);
  if (!read.font) {
    if (read.problem.empty()) return "refused without words";
    return std::nullopt;
  }
  const BitmapFont& font = *read.font;
  if (font.Height() != 16) return "a height other than 16";
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  if (font.Characters() > lines || font.Glyphs() > lines) return "more glyphs than lines";
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (const std::optional<FontGlyph> glyph = font.Find(c)) {
      if (glyph->width != 8 && glyph->width != 16) return "a glyph neither 8 nor 16 wide";
      int ink = 0;
      for (int row = 0; row < 16; ++row) ink += glyph->Dot(glyph->width - 1, row);
      if (ink < 0) return "impossible";
    }
  }
  return std::nullopt;
}

}  // namespace orivane
