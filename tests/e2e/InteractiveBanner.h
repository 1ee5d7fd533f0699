#pragma once
// The real interactive run driven in a terminal to write a banner file, A.BAN, which it returns.
#include <gtest/gtest.h>

#include <string>

#include "support/Files.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {

struct BannerSettings {
  const char* fill;  // as typed at the fill prompt, UTF-8; nullptr: ENTER (as entered)
  char scale;
  int echoWidth = 1;  // the bytes of the fill key, which the question follows: 2 for F1
};

inline std::string InteractiveBanner(const BannerSettings& settings, const std::string& text) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  EXPECT_TRUE(session.WaitForText(4, 4, "use the entered characters:"));
  if (settings.fill == nullptr) {
    session.Send("\r");
  } else {
    session.Send(settings.fill);
    EXPECT_TRUE(session.WaitForText(4, 37 + settings.echoWidth, "Correct? (Y/N) "));
    session.Send("y");
  }
  EXPECT_TRUE(session.WaitForText(5, 3, "Enter the banner scale"));
  session.Send(std::string(1, settings.scale));
  EXPECT_TRUE(session.WaitForText(6, 16, "Enter Filename for Banner File:"));
  session.Send("a\r");
  EXPECT_TRUE(session.WaitForText(7, 2, "Begin typing your banner"));
  session.Send(text + "\r");
  EXPECT_TRUE(session.WaitForText(12, 2, "Print A.BAN now?  (Y/N)  ")) << session.Output();
  session.Send("n");
  EXPECT_TRUE(session.WaitForExit());
  return ReadFile(dir.Path() / "A.BAN");
}

}  // namespace orivane::support
