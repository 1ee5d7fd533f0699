#include "dialogs/PromptScale.h"

#include "console/KeyCodes.h"
#include "run/BlankLine.h"
#include "run/PromptCursor.h"
#include "run/ScreenLayout.h"
#include "run/Stages.h"
#include "run/SummaryLine.h"
#include "run/TextColors.h"

namespace orivane {

namespace {

// The key's text read as a decimal number (whole digits only, so floor changes nothing). A key is
// at most two bytes and a two-byte key starts with 0, so this is the digit of a digit key and 0
// for every other key.
int ScaleKeyValue(const Bytes& key) {
  int value = 0;
  for (const char byte : key) {
    if (byte < '0' || byte > '9') break;
    value = value * 10 + (byte - '0');
  }
  return value;
}

const char* WidthLabel(std::int16_t scale) {
  switch (scale) {
    case 1:
      return "24";
    case 2:
      return "48";
    default:
      return "72";
  }
}

// Wipes one of the settings rows for what comes next.
void BlankSettingsRow(Console& console, int row) {
  BlankLine(console, row, layout::kSettingsBlankColumn, layout::kSettingsBlankWidth);
}

// Replaces the fill question with the first summary line and asks for the scale.
void ShowScaleQuestion(Run& run) {
  Console& console = run.console;
  BlankSettingsRow(console, layout::kFillQuestionRow);
  BlankSettingsRow(console, layout::kFillKeyRow);

  const Bytes& fillKey = run.settings.fillKey;
  const Bytes fillDescription = IsAsEntered(run.settings) ? "Characters as Entered!" : fillKey;
  ShowSummaryLine(console, layout::kFillSummaryRow, "Banner Form Character:", fillDescription);

  console.MoveCursor(layout::kScaleQuestionRow, layout::kScaleQuestionColumn);
  ShowPromptCursor(console, layout::kScaleCursor);
  console.WriteText("Enter the banner scale (1 for 24 characters wide, 2 for 48, or 3 for 72) ");
}

void ShowScaleSummary(Run& run) {
  Console& console = run.console;
  BlankSettingsRow(console, layout::kScaleQuestionRow);
  ShowSummaryLine(console, layout::kScaleSummaryRow, "Banner Character Scale:",
                  Bytes(WidthLabel(run.settings.scale)) + " Characters Wide");
}

}  // namespace

PromptOutcome PromptScale(Run& run) {
  run.currentStage = stage::kScaleQuestion;
  ShowScaleQuestion(run);

  run.currentStage = stage::kScaleKey;
  for (;;) {
    const Bytes key = run.console.WaitKey();
    if (key[0] == kEscKey) return PromptOutcome::Aborted;
    const int number = ScaleKeyValue(key);
    if (number >= 1 && number <= 3) {
      run.settings.scale = static_cast<std::int16_t>(number);
      break;
    }
    // The prompt stays as it is; the key is never shown.
    run.console.RefuseKey();
  }
  ShowScaleSummary(run);
  return PromptOutcome::Completed;
}

}  // namespace orivane
