#pragma once

#include "run/Run.h"

namespace orivane {

// Writes run.bannerText into the open banner file, one block of lines per character.
void RenderBanner(Run& run);

}  // namespace orivane
