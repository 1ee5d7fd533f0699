#pragma once

#include "console/Console.h"

namespace orivane {

// One whole run on the given console; returns the exit status.
int RunBannerMaker(Console& console);

}  // namespace orivane
