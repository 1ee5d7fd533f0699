#pragma once

#include <string>
#include <string_view>

namespace orivane {

// Code page 437 text in capitals: a-z and the seven code page 437 letters with a capital of
// their own; everything else as it is.
std::string ToUpper(std::string_view text);

}  // namespace orivane
