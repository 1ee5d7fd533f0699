#pragma once

#include <string>
#include <string_view>

namespace orivane {

// A-Z as a-z, and a-z as A-Z; every other byte as it is. For words that are ASCII whatever
// the text around them: names of character sets and paper sizes, option values, commands.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
char AsciiLower(char c);

}  // namespace orivane
