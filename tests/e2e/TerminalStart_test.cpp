// The built program on a pseudo-terminal, read back through libvterm: the first screen, the ways a
// run ends, and the terminal as the shell gets it back.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "e2e/TerminalChecks.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

constexpr PtyCellColors kTitleColors{15, 1, false, false};
constexpr PtyCellColors kPlainColors{7, 0, false, false};

class FirstScreen : public testing::TestWithParam<int> {};

TEST_P(FirstScreen, ShowsTitleQuestionAndCursorInTheirColours) {
  TemporaryDirectory dir;
  PtySession session({.rows = GetParam(), .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  PtyScreen& screen = session.Screen();

  EXPECT_EQ(screen.Text(1, 1, 14), " ORIVANE  v1.2");
  for (int column : {1, 40, 77}) EXPECT_EQ(screen.Colors(1, column), kTitleColors) << column;
  for (int column : {78, 80}) {
    EXPECT_EQ(screen.Colors(1, column).background, 0) << "the bar is 77 columns wide";
  }
  EXPECT_EQ(screen.Text(3, 4, 63),
            "Enter the character to be used in printing the banner or press ");
  EXPECT_EQ(screen.Colors(3, 4), kPlainColors);
  EXPECT_EQ(screen.Text(3, 67, 5), "ENTER");
  EXPECT_EQ(screen.Colors(3, 67).foreground, 15);
  EXPECT_EQ(screen.Text(4, 4, 30), "use the entered characters:   ");
  // Explicit black everywhere, never the terminal's default colours.
  EXPECT_EQ(screen.Colors(20, 40), kPlainColors);
  EXPECT_EQ(screen.Colors(GetParam(), 80), kPlainColors);
  // The prompt's 4-5 cursor reaches into the middle of the cell: a block.
  EXPECT_EQ(screen.CursorShape(), PtyCursorShape::kBlock);
}

INSTANTIATE_TEST_SUITE_P(WindowRows, FirstScreen, testing::Values(25, 24),
                         [](const auto& instance) {
                           return "Rows" + std::to_string(instance.param);
                         });

class EscFirst : public testing::TestWithParam<int> {};

TEST_P(EscFirst, EndsAtRow16WithStatus0AndTheTerminalGivenBack) {
  TemporaryDirectory dir;
  PtySession session({.rows = GetParam(), .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  PtyScreen& screen = session.Screen();
  EXPECT_EQ(screen.Text(12, 1, 19), " Operator Aborted! ");
  EXPECT_EQ(screen.Colors(12, 2), (PtyCellColors{15, 4, false, false}));
  EXPECT_EQ(screen.Text(1, 1, 14), " ORIVANE  v1.2") << "the screen stays as drawn";
  EXPECT_EQ(screen.CursorRow(), 16);
  EXPECT_EQ(screen.CursorColumn(), 1);
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(WindowRows, EscFirst, testing::Values(25, 24), [](const auto& instance) {
  return "Rows" + std::to_string(instance.param);
});

// Keys typed while the program starts reach the line discipline of the terminal's normal mode
// first, which turns ENTER into a line feed: as the fill key that would be a character of its
// own, not the as-entered choice.
TEST(TypedBeforeStart, EnterStillChoosesCharactersAsEntered) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .typedBeforeStart = "\r"});
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Screen().Contains("Characters as Entered!");
  })) << "the fill prompt took the key as "
      << session.Screen().Text(4, 34, 1);
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  ExpectTerminalGivenBack(session);
}

}  // namespace
}  // namespace orivane::support
