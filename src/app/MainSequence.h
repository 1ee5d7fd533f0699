#pragma once

#include "app/Run.h"
#include "console/Console.h"

namespace orivane {

// " ORIVANE  v1.2" and 63 blanks: the 77 columns of the blue title bar.
extern const Bytes titleText;

// Clears the screen and draws the title bar; leaves the cursor at row 2, column 1, in 15 on 1.
void ShowTitleScreen(Run& run);

// The last steps of the finish and abort endings.
[[noreturn]] void CommonExit(Run& run);

// One whole run on the given console; returns the exit status.
int RunBannerMaker(Console& console);

}  // namespace orivane
