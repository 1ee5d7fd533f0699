#include "dialogs/PromptScale.h"

namespace orivane {

// Placeholder until the scale dialog lands: the fixed scale 1.
PromptOutcome PromptScale(Run& run) {
  run.settings.scale = 1;
  return PromptOutcome::Completed;
}

}  // namespace orivane
