#include "app/MainSequence.h"

#include <utility>

#include "banner/EnterBannerText.h"
#include "banner/RenderBanner.h"
#include "completion/Endings.h"
#include "completion/OfferPrint.h"
#include "dialogs/PromptFileName.h"
#include "dialogs/PromptFillCharacter.h"
#include "dialogs/PromptScale.h"
#include "errors/RunError.h"
#include "run/Run.h"
#include "run/Stages.h"

namespace orivane {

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

int RunBannerMaker(Console& console, std::optional<std::string> commandInterpreter) {
  Run run(console);
  run.commandInterpreter = std::move(commandInterpreter);
  try {
    run.currentStage = stage::kStart;
    try {
      // The error trap: armed before anything else, for the whole run.
      Phases(run);
    } catch (const RunError& error) {
      ReportError(run, error.Number(), run.currentStage);
    }
  } catch (const EndOfRun& end) {
    // A signal ends the process, once the terminal is given back: the program entry's business.
    if (end.signal != 0) throw;
    return end.status;
  }
}

}  // namespace orivane
