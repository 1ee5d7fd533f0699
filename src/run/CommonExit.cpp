#include "run/CommonExit.h"

namespace orivane {

void CommonExit(Run& run) {
  run.currentStage = 600;
  run.console.NewLine();
  run.console.PlayTone(4000, 1);
  run.console.EndRun();
}

}  // namespace orivane
