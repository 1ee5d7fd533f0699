#include "banner/EnterBannerText.h"

#include <new>

#include "banner/GlyphSource.h"
#include "console/KeyCodes.h"
#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"
#include "run/BlankLine.h"
#include "run/PromptCursor.h"
#include "run/ScreenLayout.h"
#include "run/Stages.h"
#include "run/SummaryLine.h"
#include "run/TextColors.h"

namespace orivane {

namespace {

// The file-name row goes, the file name joins the summary, and the cyan entry line is drawn with
// the cursor where the text begins.
void ShowEntryScreen(Run& run) {
  Console& console = run.console;
  ShowSummaryLine(console, layout::kFileNameSummaryRow, "Banner Filename:", run.settings.fileName);

  console.MoveCursor(layout::kInstructionRow, layout::kEntryInstructionColumn);
  ShowPromptCursor(console, layout::kInstructionCursor);
  console.WriteText("Begin typing your banner (press ");
  WriteInColors(console, kBrightText, "ENTER");
  WriteInColors(console, kPlainText, " at any time to end this program)");
  console.NewLine();

  SetTextColors(console, kEntryLineText);
  BlankLine(console, layout::kTextRow, layout::kFirstColumn, layout::kEntryLineWidth);
  SetTextColors(console, kEntryLineText);
  console.MoveCursor(layout::kTextRow, layout::kTextColumn);
  ShowPromptCursor(console, layout::kEntryCursor);
}

// BACKSPACE: blanks the cell just before the cursor and leaves the cursor on it. On the entry line
// that is the column to the left. The echo may have gone on past that row (a wrap after column 80,
// a line feed, cursor bytes), so the step is taken from where the cursor really stands, going back
// over a row boundary to column 80 of the row above the way byte 29 moves. That never asks for
// column 0, and it blanks the cell the last echo filled. With a wrap still pending after column 80
// of row 24, the last byte stands in that very cell.
void EraseBeforeCursor(Console& console) {
  const Screen& screen = console.GetScreen();
  int row = screen.CursorRow();
  int column = screen.WrapPending() ? Screen::kColumns + 1 : console.CursorColumn();
  if (column > layout::kFirstColumn) {
    --column;
  } else if (row > layout::kFirstRow) {
    --row;
    column = Screen::kColumns;
  } else {
    return;  // the screen's first cell: there is none before it
  }
  console.MoveCursor(row, column);
  console.WriteText(" ");
  console.MoveCursor(row, column);
}

void Append(Bytes& text, const Bytes& key) {
  if (text.size() + key.size() > kMaxTextLength) throw RunError(errors::kStringTooLong);
  try {
    text += key;
  } catch (const std::bad_alloc&) {
    throw RunError(errors::kStringSpace);
  }
}

}  // namespace

PromptOutcome EnterBannerText(Run& run) {
  Console& console = run.console;
  SetTextColors(console, kPlainText);
  BlankRow(console, layout::kFileNameRow);

  // The file exists, empty, from here on, whichever way the entry ends.
  run.bannerFile.OpenBannerFile(run.settings.fileName);
  run.settings.printCommand = "PRINT " + run.settings.fileName;

  ShowEntryScreen(run);
  SelectFont(run);

  run.currentStage = stage::kTextKey;
  Bytes& text = run.bannerText;
  text.clear();
  for (;;) {
    const Bytes key = console.WaitKey();
    const char code = key[0];
    if (code == kEscKey) {
      text.clear();
      return PromptOutcome::Aborted;
    }
    if (code == kEnterKey) return PromptOutcome::Completed;
    if (code == kBackspaceKey) {
      if (text.empty()) {
        console.RefuseKey();
      } else {
        EraseBeforeCursor(console);
        text.pop_back();
      }
      continue;
    }
    // Every other key is taken as it comes, two-byte keys with their zero byte, and echoed through
    // the console, so control bytes act as they do in any text.
    console.WriteText(key);
    Append(text, key);
  }
}

}  // namespace orivane
