#pragma once

#include <algorithm>
#include <cstdint>

#include "text/Bytes.h"

namespace orivane {

// The bytes of a banner file of `characters` characters whose every dot is inked, at `scale`,
// with a fill key of `fillBytes` bytes: each dot line its margin, eight cells of 3 x scale copies
// of the key and CR LF; 8 x scale such lines a character, and the empty line after them.
constexpr std::uint64_t FullBannerFileBytes(std::uint64_t characters, int scale, int fillBytes) {
  const auto margin = static_cast<std::uint64_t>(3 - scale) * 12;
  const auto cell =
      std::uint64_t{3} * static_cast<std::uint64_t>(scale) * static_cast<std::uint64_t>(fillBytes);
  const std::uint64_t dotLine = margin + 8 * cell + 2;
  return characters * (8 * static_cast<std::uint64_t>(scale) * dotLine + 2);
}

// The largest banner file the interactive run can write: the longest text, every dot inked, a
// fill key of two bytes (a key without a character), at whichever scale gives most.
inline constexpr std::uint64_t kLargestBannerFile =
    std::max({FullBannerFileBytes(kMaxTextLength, 1, 2), FullBannerFileBytes(kMaxTextLength, 2, 2),
              FullBannerFileBytes(kMaxTextLength, 3, 2)});

}  // namespace orivane
