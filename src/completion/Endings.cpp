#include "completion/Endings.h"

#include "app/MainSequence.h"

namespace orivane {

// Placeholders until the endings land.
void AbortRun(Run& run) {
  run.currentStage = 500;
  run.bannerFile.CloseBannerFile();
  run.console.SetColors(7, 0, 0);
  run.console.MoveCursor(12, 1);
  run.console.WriteText(" Operator Aborted! ");
  CommonExit(run);
}

void FinishRun(Run& run) {
  run.currentStage = 550;
  run.console.MoveCursor(12, 1);
  run.console.WriteText("Finished! ");
  run.console.SetColors(7, 0, 0);
  CommonExit(run);
}

void ReportError(Run& run, std::int16_t errorNumber, std::int16_t stageNumber) {
  run.inReport = true;
  run.console.NewLine();
  run.console.WriteText("Error Number: " + std::to_string(errorNumber));
  run.console.NewLine();
  run.console.WriteText("Errot Line:   " + std::to_string(stageNumber));
  run.console.EndRun();
}

}  // namespace orivane
