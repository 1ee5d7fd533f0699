#include <gtest/gtest.h>

#include "console/RunError.h"
#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

TEST(EndRun, GivesBackTheStartUpCursorAndLeavesTheScreen) {
  testing::HeadlessConsole headless(CursorState{1, 1, CursorShape{6, 7}, true});
  Console& console = *headless.console;
  int closes = 0;
  console.SetFileCloser([&] { ++closes; });
  console.SetColors(15, 4, 0);
  console.MoveCursor(16, 1);
  console.SetCursorVisible(1);
  console.SetCursorShape(11, 12);
  console.MoveCursor(12, 1);
  console.WriteText("Finished! ");
  console.MoveCursor(16, 1);
  try {
    console.EndRun();
    FAIL() << "EndRun returned";
  } catch (const EndOfRun& end) {
    EXPECT_EQ(end.status, 0);
  }
  const Screen& screen = headless.screen();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(screen.Shape(), (CursorShape{6, 7}));
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorRow(), 16);
  EXPECT_EQ(headless.Text(12, 1, 10), "Finished! ");
  EXPECT_EQ(screen.At(12, 1).background, 4);
  EXPECT_GE(headless.backend.Presents(), 1);  // the last frame goes out
}

}  // namespace
}  // namespace orivane
