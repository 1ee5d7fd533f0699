#include "dialogs/PromptFillCharacter.h"

#include "app/MainSequence.h"

namespace orivane {

// Placeholder until the fill-character dialog lands: draws the first screen, ESC aborts, any other
// key gives the fixed fill key "#".
PromptOutcome PromptFillCharacter(Run& run) {
  run.currentStage = 50;
  ShowTitleScreen(run);
  run.console.SetColors(7, 0, 0);
  run.currentStage = 90;
  if (run.console.WaitKey()[0] == 27) return PromptOutcome::Aborted;
  run.settings.fillKey = "#";
  return PromptOutcome::Completed;
}

}  // namespace orivane
