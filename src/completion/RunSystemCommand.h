#pragma once

#include <optional>
#include <string>

#include "console/Console.h"
#include "cp437/Cp437Bytes.h"

namespace orivane {

// Hands `commandLine` to the command interpreter `interpreter`, as its arguments "/C" and the
// command line, and returns once it has ended; its exit status is not looked at. Its environment
// names it as COMSPEC, as a PC's names its interpreter. While it runs the terminal is its own,
// with the cursor where the program's cursor stands. An interpreter that cannot be started is a
// run-time error: 5 without one (none, or an empty name), else the number for the failure.
void RunSystemCommand(Console& console, const std::optional<std::string>& interpreter,
                      BytesView commandLine);

}  // namespace orivane
