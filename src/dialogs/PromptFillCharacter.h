/*
 * Asks again until Y confirms the key; ENTER needs no confirmation.
 */
#pragma once

#include "run/PromptOutcome.h"
#include "run/Run.h"

namespace orivane {

PromptOutcome PromptFillCharacter(Run& run);

}  // namespace orivane
