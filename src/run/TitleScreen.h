#pragma once

#include "run/Run.h"
#include "text/Bytes.h"

namespace orivane {

// " ORIVANE  v1.2" and 63 blanks: the 77 columns of the blue title bar.
extern const Bytes titleText;

// Clears the screen and draws the title bar; leaves the cursor at row 2, column 1, in 15 on 1.
void ShowTitleScreen(Run& run);

}  // namespace orivane
