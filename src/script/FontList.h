#pragma once

#include <string>

namespace orivane {

// What --list-fonts shows: the fonts installed, a line each: the name --font takes, the height of
// its letters, how many characters it draws, its file. A font that cannot be read is said on
// standard error and left out.
std::string FontList();

}  // namespace orivane
