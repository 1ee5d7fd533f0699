#pragma once

#include "console/Console.h"
#include "run/ScreenLayout.h"

namespace orivane {

// Blanks `count` cells from (row, column) in the current colours and goes on to the next row: how
// every phase wipes what it or an earlier phase showed on a line.
inline void BlankLine(Console& console, int row, int column, int count) {
  console.MoveCursor(row, column);
  console.WriteText(Blanks(count));
  console.NewLine();
}

// The same for a whole row as the phases wipe one: from its first column to the last but one.
inline void BlankRow(Console& console, int row) {
  BlankLine(console, row, layout::kFirstColumn, layout::kRowBlankWidth);
}

}  // namespace orivane
