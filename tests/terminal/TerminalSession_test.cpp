#include "terminal/TerminalSession.h"

#include <gtest/gtest.h>

#include <string>

namespace orivane {
namespace {

// Three changes as the start makes them: handlers (for good), raw mode and the start sequence
// (both lent out with the terminal). The log shows what ran, in order.
class TerminalSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    session.Changed([this] { log += "-handlers "; });
    session.Changed([this] { log += "-raw "; }, [this] { log += "+raw "; });
    session.Changed([this] { log += "-start "; }, [this] { log += "+start "; });
  }
  std::string log;
  TerminalSession session;
};

TEST_F(TerminalSessionTest, EndUndoesEverythingInReverseOnce) {
  session.End();
  EXPECT_EQ(log, "-start -raw -handlers ");
  session.End();
  EXPECT_EQ(log, "-start -raw -handlers ");
}

TEST_F(TerminalSessionTest, LendingOutUndoesWhatCanBeRedoneAndTakingBackRedoesIt) {
  session.LendOut();
  EXPECT_EQ(log, "-start -raw ");
  session.TakeBack();
  EXPECT_EQ(log, "-start -raw +raw +start ");
}

TEST_F(TerminalSessionTest, EndingWhileLentOutDoesNotUndoTwice) {
  session.LendOut();
  log.clear();
  session.End();
  EXPECT_EQ(log, "-handlers ");
}

// An undo can tell the end of the run (the terminal given back for good: the prompt on a line of
// its own) from lending the terminal out (the cursor where a command expects it).
TEST_F(TerminalSessionTest, UndosKnowWhetherTheRunIsEnding) {
  session.Changed([this] { log += session.Ending() ? "-end " : "-lent "; }, [] {});
  session.LendOut();
  session.TakeBack();
  EXPECT_FALSE(session.Ending());
  session.End();
  EXPECT_FALSE(session.Ending());
  EXPECT_EQ(log, "-lent -start -raw +raw +start -end -start -raw -handlers ");
}

}  // namespace
}  // namespace orivane
