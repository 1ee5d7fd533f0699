#pragma once

#include <array>
#include <cstdint>

namespace orivane {

// Our own 8x8 font for all 256 code page 437 codes: 8 bytes per code, top row first, the bit of
// value 128 the leftmost dot.
inline constexpr std::size_t kFontBytes = std::size_t{256} * 8;
const std::array<std::uint8_t, kFontBytes>& FontTable();

}  // namespace orivane
