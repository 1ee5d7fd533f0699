#pragma once

#include <optional>
#include <string>

#include "console/Console.h"

namespace orivane {

// One whole run on the given console, printing through `commandInterpreter` (none: printing is
// error 5); returns the exit status.
int RunBannerMaker(Console& console, std::optional<std::string> commandInterpreter);
// The same, with the interpreter COMSPEC names in the process's environment.
int RunBannerMaker(Console& console);

}  // namespace orivane
