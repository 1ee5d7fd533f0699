#include "banner/RenderBanner.h"

namespace orivane {

// Placeholder until the renderer lands: writes nothing.
void RenderBanner(Run& run) { run.currentStage = 202; }

}  // namespace orivane
