#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::PtySession;
using support::ReadFile;
using support::SplitLines;
using support::TemporaryDirectory;

// The built program in a terminal, from its first screen to the print question, typed key by key
// the way a user would, each key after the screen has answered the one before.
TEST(FullRun, TypedFromTheFirstKeyToThePrintQuestion) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  auto& screen = session.Screen();

  // A frame may reach the emulator in more than one read: the text can be there before the
  // cursor move that ends the frame, so the cursor is waited for too.
  const auto cursorAt = [&](int row, int column) {
    return session.WaitUntil(
        [&] { return screen.CursorRow() == row && screen.CursorColumn() == column; });
  };
  ASSERT_TRUE(session.WaitForText(4, 4, "use the entered characters:   "));
  EXPECT_EQ(screen.Text(3, 67, 5), "ENTER");
  EXPECT_TRUE(cursorAt(4, 34));

  session.Send("#");
  ASSERT_TRUE(session.WaitForText(4, 34, "#   Correct? (Y/N) "));
  EXPECT_EQ(screen.Colors(4, 34).foreground, 15);
  session.Send("y");

  ASSERT_TRUE(session.WaitForText(5, 3, "Enter the banner scale (1 for 24 characters wide,"));
  EXPECT_EQ(screen.Text(3, 14, 28), "Banner Form Character:     #");
  EXPECT_EQ(screen.Colors(3, 41).foreground, 14);
  session.Send("1");

  ASSERT_TRUE(session.WaitForText(6, 16, "Enter Filename for Banner File:         .BAN"));
  EXPECT_EQ(screen.Text(4, 14, 45), "Banner Character Scale:    24 Characters Wide");
  EXPECT_EQ(screen.Colors(6, 48).background, 4);
  session.Send("a");
  ASSERT_TRUE(session.WaitForText(6, 48, "A       .BAN"));
  EXPECT_TRUE(cursorAt(6, 49));
  session.Send("\r");

  ASSERT_TRUE(session.WaitForText(7, 2, "Begin typing your banner (press ENTER at any time"));
  EXPECT_EQ(screen.Text(5, 14, 32), "Banner Filename:           A.BAN");
  EXPECT_EQ(screen.Colors(9, 1).background, 3);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "A.BAN"));
  session.Send("X");
  ASSERT_TRUE(session.WaitForText(9, 2, "X"));
  EXPECT_TRUE(cursorAt(9, 3));
  session.Send("\r");

  ASSERT_TRUE(session.WaitForText(12, 2, "Print A.BAN now?  (Y/N)  "));

  // One character at scale 1: 8 dot lines (24 blanks of margin, 8 cells of "###" or "   "), then
  // an empty line.
  const std::string banner = ReadFile(dir.Path() / "A.BAN");
  EXPECT_EQ(banner.size(), 402u);
  const std::vector<std::string> lines = SplitLines(banner);
  ASSERT_EQ(lines.size(), 9u);
  int dots = 0;
  for (int k = 0; k < 8; ++k) {
    const std::string& line = lines[static_cast<std::size_t>(k)];
    ASSERT_EQ(line.size(), 48u) << "line " << k + 1;
    EXPECT_EQ(line.substr(0, 24), std::string(24, ' '));
    for (std::size_t cell = 24; cell < 48; cell += 3) {
      const std::string pattern = line.substr(cell, 3);
      EXPECT_TRUE(pattern == "###" || pattern == "   ") << "line " << k + 1 << ": " << line;
      dots += pattern == "###";
    }
  }
  EXPECT_GT(dots, 0) << "the X has no dots";
  EXPECT_EQ(lines[8], "");

  session.Send("n");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
}

// A file-size limit (ulimit -f) cuts the banner file short: the run reports error 61 at stage 202
// and keeps what the kernel took, rather than dying of SIGXFSZ.
TEST(FullRun, AFileSizeLimitEndsInTheErrorReportNotInDeath) {
  TemporaryDirectory dir;
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lowered = saved;
  lowered.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  PtySession session({.workDir = dir.Path()});  // the program inherits the limit
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ASSERT_TRUE(support::AtFirstKeyWait(session));
  session.Send("\r1A\rabc\r");  // three characters at scale 1: 1206 bytes
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_TRUE(session.Screen().Contains("Error Number:  61"));
  EXPECT_TRUE(session.Screen().Contains("Errot Line:    202"));
  EXPECT_EQ(std::filesystem::file_size(dir / "A.BAN"), 1000u);
}

}  // namespace
}  // namespace orivane
