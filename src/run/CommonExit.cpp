/*
 * Marks the stage before any console call, then ends without returning.
 */
#include "run/CommonExit.h"

#include "run/Stages.h"

namespace orivane {

void CommonExit(Run& run) {
  run.currentStage = stage::kCommonExit;
  run.console.NewLine();
  run.console.PlayTone(4000, 1);
  run.console.EndRun();
}

}  // namespace orivane
