#include "completion/OfferPrint.h"

#include "completion/Endings.h"
#include "completion/RunSystemCommand.h"
#include "run/BlankLine.h"
#include "run/PromptCursor.h"
#include "run/ScreenLayout.h"
#include "run/Stages.h"
#include "run/TextColors.h"
#include "run/TitleScreen.h"

namespace orivane {

void OfferPrint(Run& run) {
  Console& console = run.console;
  const Bytes& fileName = run.settings.fileName;
  run.bannerFile.CloseBannerFile();
  // One more red blank closes the progress line.
  console.WriteText(" ");
  console.NewLine();
  SetTextColors(console, kPlainText);
  BlankRow(console, layout::kInstructionRow);
  SetTextColors(console, kBrightText);
  console.MoveCursor(layout::kEndingRow, layout::kPrintQuestionColumn);
  ShowPromptCursor(console, layout::kPrintCursor);
  console.WriteText("Print ");
  console.WriteText(fileName);
  console.WriteText(" now?  (Y/N)  ");
  run.currentStage = stage::kPrintAnswer;
  // A key typed while the banner was being written answers at once. Only the one-byte "Y" is yes:
  // ESC is a plain no here, and a two-byte key never upper-cases into it.
  const Bytes answer = ToUpper(console.WaitKey());
  if (answer == "Y") {
    ShowTitleScreen(run);
    SetTextColors(console, kBrightText);
    console.NewLine();
    console.WriteText("  ");
    console.WriteText(fileName);
    console.WriteText(" Sent to PRN Device");
    console.NewLine();
    RunSystemCommand(console, run.commandInterpreter, run.settings.printCommand);
  }
  FinishRun(run);
}

}  // namespace orivane
