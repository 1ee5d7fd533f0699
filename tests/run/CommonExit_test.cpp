/*
 * Checks that CommonExit ends the run by throwing EndOfRun with status 0, after one click and a
 * move one row down.
 */
#include "run/CommonExit.h"

#include <gtest/gtest.h>

#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

class CommonExitTest : public testing::Test {
 protected:
  support::HeadlessConsole headless;
  // Declared after headless, whose console it is built on, since members are built in the order
  // they are declared.
  orivane::Run run{*headless.console};
};

TEST_F(CommonExitTest, CommonExitClicksAndEndsOneRowLower) {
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

}  // namespace
}  // namespace orivane
