#pragma once

#include <string>

#include "fonts/BitmapFont.h"

namespace orivane {

// The font in a file: PSF 1 or 2, or GNU Unifont's .hex, packed with gzip or not. Only a regular
// file is read, and no more of it than kMaxFontBytes, packed or unpacked. The problem is a whole
// message's words, naming the file.
FontRead ReadFontFile(const std::string& path);

}  // namespace orivane
