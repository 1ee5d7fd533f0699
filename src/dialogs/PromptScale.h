#pragma once

#include "app/Run.h"

namespace orivane {

PromptOutcome PromptScale(Run& run);

}  // namespace orivane
