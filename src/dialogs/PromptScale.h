/*
 * Runs after fillKey is set, which it displays, then stores scale 1 to 3.
 */
#pragma once

#include "run/PromptOutcome.h"
#include "run/Run.h"

namespace orivane {

PromptOutcome PromptScale(Run& run);

}  // namespace orivane
