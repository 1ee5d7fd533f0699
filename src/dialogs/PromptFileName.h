#pragma once

#include "app/Run.h"

namespace orivane {

PromptOutcome PromptFileName(Run& run);

}  // namespace orivane
