#pragma once

// Waits for points of the run that end-to-end tests and benchmarks start from.

#include <string>
#include <string_view>

#include "support/PtySession.h"

namespace orivane::support {

// The fill-character prompt waiting for its key: cursor shown at row 4, column 34.
inline bool AtFirstKeyWait(PtySession& session) {
  return session.WaitUntil([&] {
    PtyScreen& screen = session.Screen();
    return screen.CursorVisible() && screen.CursorRow() == 4 && screen.CursorColumn() == 34 &&
           screen.Text(4, 4, 8) == "use the ";
  });
}

// Types fill `#` (confirmed), scale 1 and file A, then `text` and ENTER, each once the prompt for
// it is there, and waits for the print question.
inline bool AtPrintQuestion(PtySession& session, std::string_view text) {
  if (!session.WaitForText(4, 4, "use the entered characters:")) return false;
  session.Send("#");
  if (!session.WaitForText(4, 34, "#   Correct? (Y/N) ")) return false;
  session.Send("y");
  if (!session.WaitForText(5, 3, "Enter the banner scale")) return false;
  session.Send("1");
  if (!session.WaitForText(6, 16, "Enter Filename for Banner File:")) return false;
  session.Send("a\r");
  if (!session.WaitForText(7, 2, "Begin typing your banner")) return false;
  session.Send(std::string(text) + "\r");
  return session.WaitForText(12, 2, "Print A.BAN now?  (Y/N)  ");
}

}  // namespace orivane::support
