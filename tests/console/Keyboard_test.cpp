/*
 * Checks the order in which polled keys come back and how the break key ends a run. RaiseBreak
 * leaves a mark on the keyboard; the next WriteText, even of no bytes, finds it and throws
 * EndOfRun. A key wait, a new line and a cursor move do not act on the mark.
 */
#include "console/Keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/RunError.h"
#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

TEST(Keyboard, PollKeyGivesKeysOldestFirstAndNeverWaits) {
  Keyboard keyboard;
  EXPECT_EQ(keyboard.PollKey(), "");
  keyboard.Push("a");
  keyboard.Push(support::kF1);
  EXPECT_EQ(keyboard.PollKey(), "a");
  EXPECT_EQ(keyboard.PollKey(), support::kF1);
  EXPECT_EQ(keyboard.PollKey(), "");
}

class BreakKeyTest : public testing::Test {
 protected:
  support::HeadlessConsole headless;
};

TEST_F(BreakKeyTest, NextWriteEndsTheRunWritingNothingAndDroppingKeys) {
  Console& console = *headless.console;
  bool closed = false;
  console.SetFileCloser([&] { closed = true; });
  console.MoveCursor(4, 34);
  console.GetKeyboard().Push("q");
  console.GetKeyboard().RaiseBreak();
  // The break is checked before the byte is placed, so the cell stays blank. The throw also uses
  // up the mark, drops the waiting "q" and runs the file closer.
  EXPECT_THROW(console.WriteText("X"), EndOfRun);
  EXPECT_EQ(headless.Screen().At(4, 34).byte, ' ');
  EXPECT_FALSE(console.GetKeyboard().HasKeys());
  EXPECT_FALSE(console.GetKeyboard().BreakRaised());
  EXPECT_TRUE(closed);
}

TEST_F(BreakKeyTest, EmptyWriteStillChecks) {
  headless.console->GetKeyboard().RaiseBreak();
  EXPECT_THROW(headless.console->WriteText(""), EndOfRun);
}

TEST_F(BreakKeyTest, BreakDuringAKeyWaitShowsNothingUntilTheNextWrite) {
  Console& console = *headless.console;
  headless.backend.PressBreakAtNextWait();
  // The key must be scripted before WaitKey, which throws ScriptExhausted when none is left.
  headless.backend.Type({"k"});
  EXPECT_EQ(console.WaitKey(), "k");
  console.NewLine();  // not a write: no break check
  console.MoveCursor(1, 1);
  EXPECT_THROW(console.WriteText("k"), EndOfRun);
  EXPECT_EQ(headless.Screen().At(1, 1).byte, ' ');
}

TEST_F(BreakKeyTest, KeyWaitFailsWhenTheScriptRunsOut) {
  EXPECT_THROW(headless.console->WaitKey(), support::ScriptExhausted);
}

}  // namespace
}  // namespace orivane
