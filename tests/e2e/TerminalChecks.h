#pragma once

// Checks shared by the terminal's end-to-end tests.

#include <gtest/gtest.h>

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

// The terminal as the shell wants it back: line discipline as before the run, cursor shown in
// the terminal's own shape, attributes reset, autowrap on. Probes last: they write on the screen.
inline void ExpectTerminalGivenBack(PtySession& session) {
  EXPECT_TRUE(session.ModesRestored()) << "line discipline as before the run";
  PtyScreen& screen = session.Screen();
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorShape(), PtyCursorShape::kBlock) << "libvterm's own default shape";
  EXPECT_TRUE(screen.CursorBlinks());
  EXPECT_EQ(screen.ProbePen(), (PtyCellColors{-1, -1, false, false})) << "attributes reset";
  EXPECT_TRUE(screen.ProbeAutowrap());
}

}  // namespace orivane::testing
