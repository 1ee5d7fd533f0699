// Keys as terminals send them reach the program as PC keys, and type-ahead is kept.

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/TerminalChecks.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

struct KeyCase {
  const char* name;
  const char* term;
  std::string bytes;
  std::string echo;  // the two cells of 0 + scan code: a blank and the scan code's glyph
};

class FunctionKeyEcho : public testing::TestWithParam<KeyCase> {};

// The fill-character prompt echoes whatever key it gets: F1 (0 59) shows as " ;".
TEST_P(FunctionKeyEcho, ArrivesAsZeroAndItsScanCode) {
  TemporaryDirectory dir;
  PtySession session({.env = {std::string("TERM=") + GetParam().term}, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send(GetParam().bytes);
  ASSERT_TRUE(session.WaitForText(4, 34, GetParam().echo)) << session.Screen().Row(4);
}

INSTANTIATE_TEST_SUITE_P(Terminals, FunctionKeyEcho,
                         testing::Values(KeyCase{"F1Xterm", "xterm-256color", "\x1bOP", " ;"},
                                         KeyCase{"F1Rxvt", "rxvt-unicode", "\x1b[11~", " ;"},
                                         KeyCase{"F1LinuxConsole", "linux", "\x1b[[A", " ;"},
                                         KeyCase{"CtrlLeftXterm", "xterm", "\x1b[1;5D", " s"},
                                         KeyCase{"AltXTmux", "tmux-256color", "\x1bx", " -"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A lone ESC is the Escape key once ESCDELAY has passed without more bytes: the run is aborted.
TEST(EscapeKey, LoneEscEndsTheRunWithEscDelayZero) {
  TemporaryDirectory dir;
  PtySession session({.env = {"ESCDELAY=0"}, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Screen().Text(12, 1, 19), " Operator Aborted! ");
}

TEST(TypeAhead, AWholeRunTypedBeforeTheFirstScreenFinishesAtRow15) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  ASSERT_TRUE(session.WaitForRawMode());
  session.Send("\r1A\rX\rN");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().Text(12, 1, 10), "Finished! ");
  EXPECT_EQ(session.Screen().CursorRow(), 15);
  EXPECT_EQ(session.Screen().CursorColumn(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "A.BAN"));
  ExpectTerminalGivenBack(session);
}

}  // namespace
}  // namespace orivane::support
