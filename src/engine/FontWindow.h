#pragma once

#include <array>
#include <cstdint>

#include "engine/Font.h"

namespace orivane {

using FontBytes = std::array<std::uint8_t, kFontBytes>;

// The 64 KiB address space the glyph source reads the font from. Our table of 2048 bytes sits at
// offset FA6Eh and runs up past FFFFh, wrapping to 0000h-026Dh, so codes 128-255 lie exactly where
// the 16-bit glyph arithmetic lands. Every other offset reads as 0: nothing outside the table is
// ever touched.
class FontWindow {
 public:
  static constexpr std::uint16_t kTableStart = 0xFA6E;

  constexpr FontWindow(std::uint16_t segment, const FontBytes& table)
      : segment_(segment), table_(&table) {}

  std::uint16_t Segment() const { return segment_; }

  constexpr std::uint8_t FontByte(std::uint16_t offset) const {
    // Unsigned 16-bit subtraction wraps the same way the window does.
    const auto index = static_cast<std::uint16_t>(offset - kTableStart);
    return index < kFontBytes ? (*table_)[index] : 0;
  }

 private:
  std::uint16_t segment_;
  const FontBytes* table_;
};

}  // namespace orivane
