#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orivane {

// Texts are code page 437 byte strings; std::string holds any byte value, zero included.
using Bytes = std::string;

// The longest text the program deals in.
inline constexpr std::size_t kMaxTextLength = 32767;

// n blanks, n from 0 to kMaxTextLength; any other count is a bad argument (run-time error 5).
Bytes Blanks(int n);

}  // namespace orivane
