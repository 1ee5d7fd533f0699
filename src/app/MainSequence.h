#pragma once

#include <optional>
#include <string>

#include "console/Console.h"

namespace orivane {

// One whole run on the given console, printing through `commandInterpreter` (none: printing is
// error 5; a run started from the environment takes CommandInterpreterFromEnvironment()); returns
// the exit status.
int RunBannerMaker(Console& console, std::optional<std::string> commandInterpreter);

}  // namespace orivane
