#pragma once

#include <string>
#include <vector>

namespace orivane::comspec {

// PRINT: hands each file to the CUPS spooler through lp, whose own answer goes to the terminal.
// Returns the interpreter's exit status: 0 when lp took every file.
int Print(const std::vector<std::string>& files);

}  // namespace orivane::comspec
