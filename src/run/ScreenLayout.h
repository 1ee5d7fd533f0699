#pragma once

#include <optional>

#include "cp437/Cp437Bytes.h"

// Where everything the phases show stands on the one screen they share, and how the cursor looks
// at each prompt. The phases come one after another on the same rows, each wiping what the one
// before left, so a row or a width changed here changes it for all of them together. Rows and
// columns count from 1.
namespace orivane::layout {

inline constexpr int kFirstRow = 1;
inline constexpr int kFirstColumn = 1;

// Row 1: the title bar (TitleScreen), blue from column 1 to 77.
inline constexpr int kTitleBarWidth = 77;

// The fill question: two lines, the key typed and confirmed at the end of the second.
inline constexpr int kFillQuestionRow = 3;
inline constexpr int kFillKeyRow = 4;
inline constexpr int kFillQuestionColumn = 4;

// The settings summary takes the fill question's rows and the scale question's, one setting a
// row: a label from the label column, its value from the value column.
inline constexpr int kFillSummaryRow = 3;
inline constexpr int kScaleSummaryRow = 4;
inline constexpr int kFileNameSummaryRow = 5;
inline constexpr int kSummaryLabelColumn = 14;
inline constexpr int kSummaryValueColumn = 41;

inline constexpr int kScaleQuestionRow = 5;
inline constexpr int kScaleQuestionColumn = 3;

// The file name is typed into the red field right behind its prompt.
inline constexpr int kFileNameRow = 6;
inline constexpr int kFileNamePromptColumn = 16;
inline constexpr BytesView kFileNamePrompt = "Enter Filename for Banner File: ";
inline constexpr int kFileNameFieldColumn =
    kFileNamePromptColumn + static_cast<int>(kFileNamePrompt.size());

// One line of words under the settings: how to type the text, then what is being written.
inline constexpr int kInstructionRow = 7;
inline constexpr int kEntryInstructionColumn = 2;
inline constexpr int kProgressNoteColumn = 20;

// The text's line: the cyan entry line, then the red progress line. Its first cell stays free;
// the text stands from the next.
inline constexpr int kTextRow = 9;
inline constexpr int kTextColumn = 2;

// The print question, then the ending's message.
inline constexpr int kEndingRow = 12;
inline constexpr int kPrintQuestionColumn = 2;

// Rows 3 to 5 (the fill question, the scale question, the summary) are wiped from column 2 to 77.
inline constexpr int kSettingsBlankColumn = 2;
inline constexpr int kSettingsBlankWidth = 76;
// Any other row is wiped from column 1 to 79; column 80 keeps what it had.
inline constexpr int kRowBlankWidth = 79;
// The cyan entry line is as wide as the title bar.
inline constexpr int kEntryLineWidth = kTitleBarWidth;
// The blanks behind " Operator Aborted! ": more than the rest of its row holds, so they run on
// into the next row, and the run ends one row lower than a finish does.
inline constexpr int kAbortBlanks = 62;

// A cursor shape as start and stop scan lines; no stop keeps the stop line as it is.
struct CursorLines {
  int start;
  std::optional<int> stop;
};

inline constexpr CursorLines kFillCursor{4, 5};
inline constexpr CursorLines kScaleCursor{5, 6};                   // the file-name prompt keeps it
inline constexpr CursorLines kInstructionCursor{6, std::nullopt};  // for the typing instructions
inline constexpr CursorLines kEntryCursor{7, 8};                   // the rendering keeps it
inline constexpr CursorLines kPrintCursor{11, 12};

}  // namespace orivane::layout
