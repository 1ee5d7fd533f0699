#pragma once

#include <cstdint>

#include "engine/FontWindow.h"
#include "engine/GlyphBits.h"

namespace orivane {

// The font window as the machine maps it: the table at the font segment F000h.
FontWindow MachineFontWindow(const FontBytes& table);

// Fills `bits` with the dots of one character code, read byte by byte through `window` with the
// machine's 16-bit glyph arithmetic; without a window every byte reads as 0.
void LoadGlyphBits(const FontWindow* window, std::uint8_t code, GlyphBits& bits);

}  // namespace orivane
