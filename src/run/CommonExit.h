#pragma once

#include "run/Run.h"

namespace orivane {

// The last steps of the finish and abort endings.
[[noreturn]] void CommonExit(Run& run);

}  // namespace orivane
