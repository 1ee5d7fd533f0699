#include "drawing/SolidLetter.h"

namespace orivane::drawing {

std::uint8_t SolidLine(const OrivaneLetter& letter, std::size_t row, const BannerGrid& grid,
                       bool wide) {
  return LineDots(LetterLine(letter, row, grid.margin), grid, wide);
}

std::vector<std::vector<Outline>> SolidAreas(const OrivaneLetter& letter, const BannerGrid& grid,
                                             bool wide) {
  InkGrid dots{8, static_cast<int>(letter.down), std::vector<std::uint8_t>(8 * letter.down, 0)};
  for (std::size_t row = 0; row < letter.down; ++row) {
    const std::uint8_t bits = SolidLine(letter, row, grid, wide);
    for (std::size_t dot = 0; dot < 8; ++dot) dots.ink[row * 8 + dot] = (bits >> dot) & 1u;
  }
  return InkAreas(dots);
}

}  // namespace orivane::drawing
