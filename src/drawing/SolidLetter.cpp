/*
 * Reduces a letter's lines to solid dots: SolidLine packs one line into a 64-bit mask, and
 * SolidAreas unpacks the masks into an ink grid that InkAreas turns into outlines.
 */
#include "drawing/SolidLetter.h"

namespace orivane::drawing {

std::uint64_t SolidLine(const OrivaneLetter& letter, std::size_t row, const BannerGrid& grid,
                        bool wide) {
  return LetterLineDots(LetterLine(letter, row, grid.margin), grid, wide);
}

std::vector<std::vector<Outline>> SolidAreas(const OrivaneLetter& letter, const BannerGrid& grid,
                                             bool wide) {
  const auto across = static_cast<std::size_t>(grid.rows);
  InkGrid dots{grid.rows, static_cast<int>(letter.down),
               std::vector<std::uint8_t>(across * letter.down, 0)};
  for (std::size_t row = 0; row < letter.down; ++row) {
    const std::uint64_t bits = SolidLine(letter, row, grid, wide);
    for (std::size_t dot = 0; dot < across; ++dot) {
      // Row-major: with 8 dots across, dot 3 of row 2 is ink[19].
      dots.ink[row * across + dot] = (bits >> dot) & 1u;
    }
  }
  return InkAreas(dots);
}

}  // namespace orivane::drawing
