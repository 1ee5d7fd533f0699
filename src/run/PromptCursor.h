#pragma once

#include "console/Console.h"
#include "run/ScreenLayout.h"

namespace orivane {

// Shows the cursor in the shape a step of the run gives it (ScreenLayout names each).
inline void ShowPromptCursor(Console& console, layout::CursorLines lines) {
  console.SetCursorVisible(1);
  console.SetCursorShape(lines.start, lines.stop);
}

}  // namespace orivane
