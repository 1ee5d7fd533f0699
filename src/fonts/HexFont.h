#pragma once

#include <string_view>

#include "fonts/BitmapFont.h"

namespace orivane {

// A font in GNU Unifont's .hex form: one line per glyph, "CODE:DOTS", CODE the character in 4 to 6
// hex digits, DOTS its 16 rows in 32 hex digits (8 dots across) or 64 (16 across). Empty lines
// are passed over; any other line is refused with its number.
FontRead ReadHex(std::string_view bytes);

}  // namespace orivane
