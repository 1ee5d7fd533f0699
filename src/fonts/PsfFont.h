#pragma once

#include <string_view>

#include "fonts/BitmapFont.h"

namespace orivane {

// Whether the bytes begin as a PSF font (version 1 or 2) does.
bool LooksLikePsf(std::string_view bytes);

// A PSF font, version 1 (8 dots wide, 256 or 512 glyphs) or 2 (any size), with its Unicode table
// where it has one. A font without a table is taken to be in code page 437's order, as the PC's
// own fonts are. Every size its header gives is checked against the bytes there are before any is
// read, so a cut-short or lying file is refused, never read past its end.
FontRead ReadPsf(std::string_view bytes);

}  // namespace orivane
