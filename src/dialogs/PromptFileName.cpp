#include "dialogs/PromptFileName.h"

namespace orivane {

// Placeholder until the file-name dialog lands: the fixed name BANNER.BAN.
PromptOutcome PromptFileName(Run& run) {
  run.settings.fileName = "BANNER.BAN";
  return PromptOutcome::Completed;
}

}  // namespace orivane
