#pragma once

#include <string_view>

#include "text/Bytes.h"

namespace orivane {

// a-z and the seven code page 437 letters with a capital of their own; everything else as it is.
Bytes ToUpper(std::string_view text);

}  // namespace orivane
