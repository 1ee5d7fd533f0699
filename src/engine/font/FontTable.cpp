#include <span>

#include "engine/Font.h"
#include "engine/font/AsciiGlyphs.h"
#include "engine/font/BoxGlyphs.h"
#include "engine/font/ControlSymbolGlyphs.h"
#include "engine/font/GlyphPicture.h"
#include "engine/font/GreekMathGlyphs.h"
#include "engine/font/LatinGlyphs.h"

namespace orivane {
namespace {

// The glyphs are drawn by range in separate files; here they are laid out by code. Each code must
// be drawn exactly once: a missing or doubled code stops the build rather than leaving a hole or
// letting the later picture win silently.
consteval std::array<std::uint8_t, kFontBytes> BuildFontTable() {
  std::array<std::uint8_t, kFontBytes> table{};
  std::array<bool, 256> drawn{};
  const std::span<const font::GlyphEntry> ranges[] = {font::kControlSymbolGlyphs,
                                                      font::kAsciiGlyphs, font::kLatinGlyphs,
                                                      font::kBoxGlyphs, font::kGreekMathGlyphs};
  for (const auto& range : ranges) {
    for (const font::GlyphEntry& glyph : range) {
      if (drawn[glyph.code]) throw "a code is drawn twice";
      drawn[glyph.code] = true;
      for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
        table[std::size_t{glyph.code} * 8 + row] = glyph.rows[row];
      }
    }
  }
  for (bool isDrawn : drawn) {
    if (!isDrawn) throw "a code has no glyph";
  }
  return table;
}

constexpr std::array<std::uint8_t, kFontBytes> kFontTable = BuildFontTable();

}  // namespace

const std::array<std::uint8_t, kFontBytes>& FontTable() { return kFontTable; }

}  // namespace orivane
