#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orivane {

// The shape of a banner file. A letter lies turned a quarter turn: each column of its glyph is
// `scale` lines, and each row of the glyph a dot of 3 x scale characters across those lines, all
// after a margin of blanks that centres our own font's letters on 72 columns. A letter's lines
// end at CR LF, and an empty line follows every letter.

// Our own font's glyphs are 8 dots across, which become a letter's 8 x scale lines, and 8 dots
// down, which become the dots along each line.
inline constexpr int kOwnGlyphColumns = 8;
inline constexpr int kOwnGlyphRows = 8;

// The columns our own font's letters fill at the largest scale.
inline constexpr int kBannerColumns = 72;

// The characters a dot is across; it is `scale` lines down.
constexpr int DotWidth(int scale) { return 3 * scale; }

// The blanks before each line of a letter `rows` dots across the line: the letter centred on
// kBannerColumns, none for a letter as wide or wider. For our font that is 24, 12 or 0 blanks at
// scales 1, 2 and 3; a taller font's letters are wider, so their margin is narrower.
constexpr int LeftMargin(int scale, int rows = kOwnGlyphRows) {
  const int letter = DotWidth(scale) * rows;
  return letter >= kBannerColumns ? 0 : (kBannerColumns - letter) / 2;
}

// The scale a letter of our font written at scales 1 to 3 has, from its count of lines; none for
// a count no such letter has (a file not written as a banner).
constexpr std::optional<int> ScaleOfLetterLines(std::size_t lines) {
  if (lines % kOwnGlyphColumns != 0) return std::nullopt;
  const auto scale = static_cast<int>(lines / kOwnGlyphColumns);
  if (scale < 1 || scale > 3) return std::nullopt;
  return scale;
}

// The bytes of a banner file of `characters` of our font's characters whose every dot is inked,
// at `scale`, with a fill key of `fillBytes` bytes: each line its margin, a row of cells of 3 x
// scale copies of the key and CR LF; a letter's lines, then the empty line after them. At scale
// 1, 2 and 3 and a one-byte fill that is 402, 994 and 1778 bytes a character.
constexpr std::uint64_t FullBannerFileBytes(std::uint64_t characters, int scale, int fillBytes) {
  const auto margin = static_cast<std::uint64_t>(LeftMargin(scale));
  const auto cell =
      static_cast<std::uint64_t>(DotWidth(scale)) * static_cast<std::uint64_t>(fillBytes);
  const std::uint64_t line = margin + kOwnGlyphRows * cell + 2;
  const auto lines =
      static_cast<std::uint64_t>(kOwnGlyphColumns) * static_cast<std::uint64_t>(scale);
  return characters * (lines * line + 2);
}

}  // namespace orivane
