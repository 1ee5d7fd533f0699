#include "engine/GlyphLoad.h"

#include <array>

namespace orivane {

namespace {

// The constants of the glyph arithmetic, as the 16-bit signed words they are.
constexpr std::int16_t kFontSegment = -4096;  // F000h
constexpr std::int16_t kTableOffset = -1426;  // FA6Eh, where the entry of code 0 begins
constexpr std::int16_t kEntrySize = 8;
constexpr std::array<std::int16_t, 8> kWeights{128, 64, 32, 16, 8, 4, 2, 1};

// A whole number from -32768 to 65535 taken modulo 65536.
constexpr std::uint16_t ToUnsignedWord(std::int32_t value) {
  return static_cast<std::uint16_t>(((value % 65536) + 65536) % 65536);
}

}  // namespace

FontWindow MachineFontWindow(const FontBytes& table) {
  return FontWindow(ToUnsignedWord(kFontSegment), table);
}

void LoadGlyphBits(const FontWindow* window, std::uint8_t code, GlyphBits& bits) {
  // Rows count from 1, hence the extra -1. For codes 0-255 the base stays within -1427..613.
  const auto glyphBase = static_cast<std::int16_t>(code * kEntrySize + kTableOffset - 1);
  for (int j = 1; j <= 8; ++j) {
    const auto offset = static_cast<std::int16_t>(glyphBase + j);
    auto b = static_cast<std::int16_t>(window ? window->FontByte(ToUnsignedWord(offset)) : 0);
    for (int k = 1; k <= 8; ++k) {
      const std::int16_t weight = kWeights[static_cast<std::size_t>(k - 1)];
      if (b >= weight) {
        bits(k, j) = 1;
        b = static_cast<std::int16_t>(b - weight);
      } else {
        bits(k, j) = 0;
      }
    }
  }
}

}  // namespace orivane
