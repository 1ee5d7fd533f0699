#pragma once

#include "app/Run.h"

namespace orivane {

PromptOutcome PromptFillCharacter(Run& run);

}  // namespace orivane
