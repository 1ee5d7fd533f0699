// Whole runs in-process, through the main sequence's own error trap, to each way the run ends
// after the text entry.
#include <gtest/gtest.h>

#include "app/MainSequence.h"
#include "completion/CompletionTestSupport.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using testing::kEnter;

// Scripts a user's keystrokes into a headless console, runs the program to its end and checks the
// exit status, the screen and the banner file left in a temporary directory. The keys are queued
// before the run starts, since the run itself reads them. The members build on one another in
// declaration order: the interpreter needs the directory, and the screen reference needs the
// console.
class WholeRunEndingTest : public ::testing::Test {
 protected:
  int RunWith(std::vector<Bytes> keys) {
    headless.backend.Type(std::move(keys));
    return RunBannerMaker(*headless.console);
  }

  testing::TemporaryDirectory dir{testing::TemporaryDirectory::kEnter};
  testing::FakeInterpreter interpreter{dir};
  testing::HeadlessConsole headless;
  const Screen& screen = headless.Screen();
};

TEST_F(WholeRunEndingTest, BannerFileThatCannotBeCreatedIsReportedFromRowSeven) {
  std::filesystem::create_directory(dir / "A.BAN");  // refused even to root
  // A run that ends in a reported error still returns 0, so only the screen tells the endings
  // apart.
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter}), 0);
  EXPECT_TRUE(headless.backend.ScriptDone());
  EXPECT_EQ(headless.Text(9, 1, 23), " **** ERROR Abort **** ");
  EXPECT_EQ(screen.At(9, 1).background, 4);
  // The number stands four rows below the report's start: 7 + 4 = 11 here, and 4 + 4 = 8 when the
  // report follows a message on row 3.
  EXPECT_EQ(headless.Text(11, 1, 18), "Error Number:  75 ");
  EXPECT_EQ(headless.Text(12, 1, 19), "Errot Line:    160 ");
  EXPECT_EQ(screen.CursorRow(), 15);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST_F(WholeRunEndingTest, PrintingWithoutComspecIsReportedAtStage470) {
  testing::ScopedEnv comspec("COMSPEC", std::nullopt);
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter, "X", kEnter, "Y"}), 0);
  // This line appears before the command is tried, so it stays on screen even when printing fails.
  EXPECT_EQ(headless.Text(3, 1, 26), "  A.BAN Sent to PRN Device");
  EXPECT_EQ(headless.Text(8, 1, 17), "Error Number:  5 ");
  EXPECT_EQ(headless.Text(9, 1, 19), "Errot Line:    470 ");
  EXPECT_FALSE(std::filesystem::is_empty(dir / "A.BAN"));  // complete, and kept
}

TEST_F(WholeRunEndingTest, PrintingRunsTheInterpreterAndFinishes) {
  testing::ScopedEnv comspec("COMSPEC", interpreter.Program());
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter, "X", kEnter, "y"}), 0);
  // The command line travels as one argument after /C, not split at its space.
  EXPECT_EQ(interpreter.Arguments(), "/C\nPRINT A.BAN\n");
  // Equality with the final file means the banner must be completely written before the
  // interpreter starts.
  EXPECT_EQ(interpreter.Banner(), testing::ReadFile(dir / "A.BAN"));
  EXPECT_EQ(headless.Text(12, 1, 10), "Finished! ");
  EXPECT_EQ(screen.CursorRow(), 15);
}

}  // namespace
}  // namespace orivane
