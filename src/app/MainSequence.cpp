#include "app/MainSequence.h"

#include "banner/EnterBannerText.h"
#include "banner/RenderBanner.h"
#include "completion/Endings.h"
#include "completion/OfferPrint.h"
#include "console/RunError.h"
#include "dialogs/PromptFileName.h"
#include "dialogs/PromptFillCharacter.h"
#include "dialogs/PromptScale.h"

namespace orivane {

const Bytes titleText = Bytes(" ORIVANE  v1.2") + Bytes(63, ' ');

void ShowTitleScreen(Run& run) {
  Console& console = run.console;
  console.ClearScreen();
  console.SetColors(15, 1, 0);
  console.WriteText(titleText);
  console.NewLine();
}

void CommonExit(Run& run) {
  run.currentStage = 600;
  run.console.NewLine();
  run.console.PlayTone(4000, 1);
  run.console.EndRun();
}

namespace {

[[noreturn]] void Phases(Run& run) {
  using Prompt = PromptOutcome (*)(Run&);
  for (Prompt prompt : {&PromptFillCharacter, &PromptScale, &PromptFileName, &EnterBannerText}) {
    if (prompt(run) == PromptOutcome::Aborted) AbortRun(run);
  }
  RenderBanner(run);
  OfferPrint(run);
}

}  // namespace

int RunBannerMaker(Console& console) {
  Run run(console);
  try {
    run.currentStage = 0;
    try {
      // The error trap: armed before anything else, for the whole run.
      Phases(run);
    } catch (const RunError& error) {
      ReportError(run, error.Number(), run.currentStage);
    }
  } catch (const EndOfRun& end) {
    return end.status;
  }
}

}  // namespace orivane
