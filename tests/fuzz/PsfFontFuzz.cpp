// libFuzzer on the PSF reader: any bytes are a font or a problem in words, never a read past
// their end (the sanitizers watch); a font's glyphs are within the limits, every character it
// maps finds a glyph, and what it holds is no larger than the bytes it came from.
#include <string_view>

#include "FuzzCheck.h"
#include "fonts/PsfFont.h"

namespace orivane {

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FontRead read = ReadPsf(bytes);
  if (!read.font) {
    if (read.problem.empty()) return "refused without words";
    return std::nullopt;
  }
  if (!read.problem.empty()) return "a font with a problem: " + read.problem;
  const BitmapFont& font = *read.font;
  if (font.Height() < 1 || font.Height() > kMaxGlyphRows) return "a height out of bounds";
  if (font.Glyphs() == 0 || font.Glyphs() > kMaxGlyphs) return "a glyph count out of bounds";
  if (font.Glyphs() * static_cast<std::size_t>(font.Height()) > size) {
    return "more glyph rows than the bytes could hold";
  }
  for (char32_t c = 0; c < 0x800; ++c) {
    if (const std::optional<FontGlyph> glyph = font.Find(c)) {
      if (glyph->width < 1 || glyph->width > kMaxGlyphColumns || glyph->height != font.Height()) {
        return "a glyph of a size out of bounds";
      }
      // Touch every dot: the sanitizers see a glyph that reaches past what was read.
      int ink = 0;
      for (int row = 0; row < glyph->height; ++row) {
        for (int column = 0; column < glyph->width; ++column) ink += glyph->Dot(column, row);
      }
      if (ink < 0) return "impossible";
    }
  }
  return std::nullopt;
}

}  // namespace orivane
