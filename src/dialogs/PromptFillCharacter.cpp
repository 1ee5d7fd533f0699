#include "dialogs/PromptFillCharacter.h"

#include "console/KeyCodes.h"
#include "cp437/Cp437Case.h"
#include "run/PromptCursor.h"
#include "run/ScreenLayout.h"
#include "run/Stages.h"
#include "run/TextColors.h"
#include "run/TitleScreen.h"

namespace orivane {

namespace {

// The first screen: title bar and the two-line question, the cursor behind it.
void ShowFillQuestion(Run& run) {
  Console& console = run.console;
  ShowTitleScreen(run);
  SetTextColors(console, kPlainText);
  console.MoveCursor(layout::kFillQuestionRow, layout::kFillQuestionColumn);
  console.WriteText("Enter the character to be used in printing the banner or press ");
  WriteInColors(console, kBrightText, "ENTER");
  WriteInColors(console, kPlainText, " to");
  console.NewLine();
  console.MoveCursor(layout::kFillKeyRow, layout::kFillQuestionColumn);
  ShowPromptCursor(console, layout::kFillCursor);
  console.WriteText("use the entered characters:   ");
}

}  // namespace

PromptOutcome PromptFillCharacter(Run& run) {
  Console& console = run.console;
  // A refused confirmation starts over on a freshly cleared screen; nothing of the pass survives.
  for (;;) {
    run.currentStage = stage::kFillQuestion;
    ShowFillQuestion(run);

    run.currentStage = stage::kFillKey;
    const Bytes candidate = console.WaitKey();
    if (candidate[0] == kEscKey) return PromptOutcome::Aborted;
    if (candidate[0] == kEnterKey) {
      // ENTER is always the one byte 13, which later phases read as the as-entered mode.
      run.settings.fillKey = candidate;
      return PromptOutcome::Completed;
    }

    // Control bytes take effect here as the console gives them; that is the echo the user sees.
    WriteInColors(console, kBrightText, candidate);
    WriteInColors(console, kPlainText, "   Correct? (Y/N) ");

    run.currentStage = stage::kFillConfirm;
    // Only the whole one-byte answer counts, so Alt+Y (0, 21) does not confirm, and ESC is a No.
    if (ToUpper(console.WaitKey()) == "Y") {
      run.settings.fillKey = candidate;
      return PromptOutcome::Completed;
    }
  }
}

}  // namespace orivane
