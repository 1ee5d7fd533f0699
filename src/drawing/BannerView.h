#pragma once

#include <algorithm>
#include <array>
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

// The bytes the banner's letters show after the margin, by value.
inline std::array<bool, 256> BytesShown(const BannerView& banner, std::size_t margin) {
  std::array<bool, 256> shown{};
  for (const OrivaneLetter& letter : banner.letters) {
    for (std::size_t row = 0; row < letter.down; ++row) {
      for (const char byte : LetterLine(letter, row, margin)) {
        shown[static_cast<std::uint8_t>(byte)] = true;
      }
    }
  }
  return shown;
}

}  // namespace orivane::drawing
