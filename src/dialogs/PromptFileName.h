/*
 * Reads a name of 1 to 8 characters; ESC leaves the settings unchanged.
 */
#pragma once

#include "run/PromptOutcome.h"
#include "run/Run.h"

namespace orivane {

PromptOutcome PromptFileName(Run& run);

}  // namespace orivane
