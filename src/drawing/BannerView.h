#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "picture/PictureRequest.h"

namespace orivane::drawing {

// The banner of a request as the drawing reads it: the distinct letters and their sequence.
struct BannerView {
  std::span<const OrivaneLetter> letters;
  std::span<const std::uint32_t> sequence;

  const OrivaneLetter& At(std::size_t entry) const { return letters[sequence[entry]]; }
};

// Line `row` of `letter`, its bytes from cell `from` on.
inline std::string_view LetterLine(const OrivaneLetter& letter, std::size_t row, std::size_t from) {
  const std::uint32_t begin = row == 0 ? 0 : letter.lineEnds[row - 1];
  const std::string_view line(reinterpret_cast<const char*>(letter.cells) + begin,
                              letter.lineEnds[row] - begin);
  return line.substr(std::min<std::size_t>(from, line.size()));
}

}  // namespace orivane::drawing
