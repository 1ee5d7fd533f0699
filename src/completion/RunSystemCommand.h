#pragma once

#include <string_view>

#include "console/Console.h"

namespace orivane {

// Hands `commandLine` to the command interpreter that COMSPEC names, as its arguments "/C" and
// the command line, and returns once it has ended; its exit status is not looked at. While it
// runs the terminal is its own, with the cursor where the program's cursor stands. An
// interpreter that cannot be started is a run-time error: 5 without COMSPEC, else the number
// for the failure.
void RunSystemCommand(Console& console, std::string_view commandLine);

}  // namespace orivane
