/*
 * Ends the run as aborted, finished or failed; none of these returns to its caller.
 */
#pragma once

#include <cstdint>

#include "run/Run.h"

namespace orivane {

[[noreturn]] void AbortRun(Run& run);
[[noreturn]] void FinishRun(Run& run);
[[noreturn]] void ReportError(Run& run, std::int16_t errorNumber, std::int16_t stageNumber);

}  // namespace orivane
