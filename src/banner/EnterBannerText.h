#pragma once

#include "run/PromptOutcome.h"
#include "run/Run.h"

namespace orivane {

// Creates the banner file and takes the banner text into run.bannerText.
PromptOutcome EnterBannerText(Run& run);

}  // namespace orivane
