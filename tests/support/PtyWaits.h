#pragma once

// Waits for points of the run that end-to-end tests and benchmarks start from.

#include "support/PtySession.h"

namespace orivane::testing {

// The fill-character prompt waiting for its key: cursor shown at row 4, column 34.
inline bool AtFirstKeyWait(PtySession& session) {
  return session.WaitUntil([&] {
    PtyScreen& screen = session.Screen();
    return screen.CursorVisible() && screen.CursorRow() == 4 && screen.CursorColumn() == 34 &&
           screen.Text(4, 4, 8) == "use the ";
  });
}

}  // namespace orivane::testing
