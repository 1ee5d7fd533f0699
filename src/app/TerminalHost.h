#pragma once

#include <functional>

#include "console/Console.h"

namespace orivane {

// Sets the terminal up for a run, runs it, and gives the terminal back on every way out.
// Returns the process exit status.
int HostOnTerminal(const std::function<int(Console&)>& run);

}  // namespace orivane
