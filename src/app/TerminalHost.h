#pragma once

#include <functional>

#include "console/Console.h"

namespace orivane {

// Why a start with standard input or output not a terminal cannot be an interactive run.
inline constexpr const char* kNeedsTerminal =
    "needs a terminal: standard input and standard output must both be one";

// Sets the terminal up for a run, runs it, and gives the terminal back on every way out.
// Returns the process exit status.
int HostOnTerminal(const std::function<int(Console&)>& run);

}  // namespace orivane
