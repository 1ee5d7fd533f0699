#include "app/MainSequence.h"

#include <gtest/gtest.h>

#include "console/RunError.h"
#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

class MainSequenceTest : public ::testing::Test {
 protected:
  testing::HeadlessConsole headless;
  orivane::Run run{*headless.console};
};

TEST_F(MainSequenceTest, TitleTextIsSeventySevenBytes) {
  EXPECT_EQ(titleText.size(), 77u);
  EXPECT_EQ(titleText.substr(0, 15), " ORIVANE  v1.2 ");
  EXPECT_EQ(titleText.find_first_not_of(' ', 14), Bytes::npos);
}

TEST_F(MainSequenceTest, TitleBarIsSeventySevenColumnsOfBlue) {
  Console& console = *headless.console;
  console.SetColors(7, 0, 0);
  console.MoveCursor(10, 10);
  console.WriteText("old");
  ShowTitleScreen(run);
  const Screen& screen = headless.Screen();
  EXPECT_EQ(headless.Text(1, 1, 77), titleText);
  for (int column = 1; column <= 77; ++column) {
    EXPECT_EQ(screen.At(1, column).foreground, 15);
    EXPECT_EQ(screen.At(1, column).background, 1) << column;
  }
  for (int column = 78; column <= 80; ++column) {
    EXPECT_EQ(screen.At(1, column), (Cell{' ', 7, 0, false})) << column;
  }
  EXPECT_EQ(screen.At(10, 10), (Cell{' ', 7, 0, false}));
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 15);
  EXPECT_EQ(screen.Background(), 1);
}

TEST_F(MainSequenceTest, CommonExitClicksAndEndsOneRowLower) {
  Console& console = *headless.console;
  console.MoveCursor(15, 1);
  try {
    CommonExit(run);
    FAIL() << "CommonExit returned";
  } catch (const EndOfRun& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(run.currentStage, 600);
  EXPECT_EQ(headless.Screen().CursorRow(), 16);
  const auto tones = headless.SoundedTones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].frequency, 4000);
  EXPECT_DOUBLE_EQ(tones[0].seconds, Speaker::kTickSeconds);
}

TEST(RunBannerMaker, EscapeAsTheFirstKeyEndsWithStatusZero) {
  testing::HeadlessConsole headless;
  headless.backend.Type({testing::kEsc});
  EXPECT_EQ(RunBannerMaker(*headless.console), 0);
  EXPECT_TRUE(headless.backend.ScriptDone());
}

}  // namespace
}  // namespace orivane
