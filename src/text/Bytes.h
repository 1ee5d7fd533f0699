#pragma once

#include <cstddef>

#include "cp437/Cp437Bytes.h"

namespace orivane {

// The longest text the program deals in.
inline constexpr std::size_t kMaxTextLength = 32767;

// n blanks, n from 0 to kMaxTextLength; any other count is a bad argument (run-time error 5).
Bytes Blanks(int n);

}  // namespace orivane
