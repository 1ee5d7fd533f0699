#include "completion/Endings.h"

#include "completion/NumberText.h"
#include "errors/RunError.h"
#include "run/BlankLine.h"
#include "run/CommonExit.h"
#include "run/ScreenLayout.h"
#include "run/Stages.h"
#include "run/TextColors.h"

namespace orivane {

void AbortRun(Run& run) {
  Console& console = run.console;
  console.BeginAbandoning();
  run.currentStage = stage::kAbort;
  SetTextColors(console, kPlainText);
  BlankRow(console, layout::kEndingRow);
  run.bannerFile.CloseBannerFile();  // an empty banner file stays on disk
  console.Beep();
  console.MoveCursor(layout::kEndingRow, layout::kFirstColumn);
  SetTextColors(console, kAlarmText);
  console.WriteText(" Operator Aborted! ");
  SetTextColors(console, kPlainText);
  // The blanks do not fit behind the message, so they land on the row below.
  console.WriteText(Blanks(layout::kAbortBlanks));
  console.NewLine();
  console.NewLine();
  CommonExit(run);
}

void FinishRun(Run& run) {
  Console& console = run.console;
  console.BeginEnding();
  run.currentStage = stage::kFinish;
  BlankRow(console, layout::kEndingRow);
  run.bannerFile.CloseBannerFile();
  console.MoveCursor(layout::kEndingRow, layout::kFirstColumn);
  console.WriteText("Finished! ");
  console.NewLine();
  console.NewLine();
  SetTextColors(console, kPlainText);
  CommonExit(run);
}

namespace {

// The report proper; written from wherever the failure left the cursor, on no fixed rows.
void WriteReport(Run& run, std::int16_t errorNumber, std::int16_t stageNumber) {
  Console& console = run.console;
  SetTextColors(console, kPlainText);
  console.NewLine();
  console.NewLine();
  console.Beep();
  SetTextColors(console, kAlarmText);
  console.WriteText(" **** ERROR Abort **** ");
  console.NewLine();
  SetTextColors(console, kBrightText);
  console.NewLine();
  console.WriteText("Error Number: ");
  console.WriteText(NumberText(errorNumber));
  console.NewLine();
  // "Errot" is how the report has always read; whoever matches the text expects it so.
  console.WriteText("Errot Line:   ");
  console.WriteText(NumberText(stageNumber));
  console.NewLine();
  console.Beep();
  console.NewLine();
  console.NewLine();
  run.bannerFile.CloseBannerFile();  // what was written so far stays in it
  SetTextColors(console, kPlainText);
  console.Beep();
}

}  // namespace

void ReportError(Run& run, std::int16_t errorNumber, std::int16_t stageNumber) {
  run.console.BeginEnding();
  // One report per run: a failure while it is being written ends the run as it stands.
  if (!run.inReport) {
    run.inReport = true;
    try {
      WriteReport(run, errorNumber, stageNumber);
    } catch (const RunError&) {
    }
  }
  run.console.EndRun();
}

}  // namespace orivane
