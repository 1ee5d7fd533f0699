#pragma once

#include <string>

namespace orivane {

// Where the running program is installed: its own file, links resolved, from the kernel's link
// to it, whatever link or relative path started it. What comes with the program (the drawing
// module, the companion command interpreter) is found from here. Empty when the kernel does not
// say.
std::string ProgramFile();

// The folder ProgramFile() is in; empty when that is not known.
std::string ProgramFolder();

}  // namespace orivane
