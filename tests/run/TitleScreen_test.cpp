/*
 * Checks the title bar's text and what ShowTitleScreen leaves behind: the bar in row 1, older text
 * gone, and the cursor at the start of row 2 with the bar's colors still set.
 */
#include "run/TitleScreen.h"

#include <gtest/gtest.h>

#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

class TitleScreenTest : public testing::Test {
 protected:
  support::HeadlessConsole headless;
  orivane::Run run{*headless.console};
};

TEST_F(TitleScreenTest, TitleTextIsSeventySevenBytes) {
  EXPECT_EQ(titleText.size(), 77u);
  EXPECT_EQ(titleText.substr(0, 15), " ORIVANE  v1.2 ");
  // Index 14 is the blank that ends the prefix, so everything from there to the end is blank.
  EXPECT_EQ(titleText.find_first_not_of(' ', 14), Bytes::npos);
}

TEST_F(TitleScreenTest, TitleBarIsSeventySevenColumnsOfBlue) {
  Console& console = *headless.console;
  console.SetColors(7, 0, 0);
  console.MoveCursor(10, 10);
  // Text from before, which the title screen has to clear away.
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

}  // namespace
}  // namespace orivane
