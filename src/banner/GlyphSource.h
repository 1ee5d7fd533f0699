#pragma once

#include <cstdint>

#include "run/Run.h"

namespace orivane {

// Makes the font window the space FontByte reads.
void SelectFont(Run& run);

// The byte at an offset of the selected font window; 0 before SelectFont.
std::uint8_t FontByte(const Run& run, std::uint16_t offset);

// Fills run.glyphBits with the dots of one character code.
void LoadGlyph(Run& run, std::uint8_t code);

}  // namespace orivane
