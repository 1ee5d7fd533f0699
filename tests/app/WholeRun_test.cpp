// Whole runs in-process through the main sequence and its own error trap: through every prompt,
// and to each way the run ends after the text entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/CompanionInterpreter.h"
#include "app/MainSequence.h"
#include "support/FakeInterpreter.h"
#include "support/Files.h"
#include "support/HeadlessConsole.h"
#include "support/ScopedEnv.h"
#include "support/ScreenChecks.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::kEnter;
using support::kEsc;
using support::TextAt;

// Whole runs in-process, through every prompt.
class WholeRunTest : public testing::Test {
 protected:
  // Queues the keys before the run starts and returns its exit status. Whether the keys were used
  // up is not checked here; a test that cares asks ScriptDone() itself.
  int RunWith(std::vector<Bytes> keys) {
    headless.backend.Type(std::move(keys));
    return RunBannerMaker(*headless.console, CommandInterpreterFromEnvironment());
  }
  const orivane::Screen& Screen() const { return headless.Screen(); }

  // The tests name banner files without a path, so this directory has to be the current one before
  // a run starts.
  support::TemporaryDirectory directory{support::TemporaryDirectory::kMoveIn};
  support::HeadlessConsole headless;
};

// The keys in order: `#` as the form character, `y` to confirm it, scale 1, `a` and ENTER for the
// file name (which becomes A.BAN), `X` and ENTER as the text, and `N` to decline printing.
TEST_F(WholeRunTest, ThePromptsLeadToAFinishedBannerFile) {
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter, "X", kEnter, "N"}), 0);

  EXPECT_TRUE(TextAt(Screen(), 3, 14, "Banner Form Character:     ", 15, 0));
  EXPECT_TRUE(TextAt(Screen(), 3, 41, "#", 14, 0));
  EXPECT_TRUE(TextAt(Screen(), 4, 41, "24 Characters Wide", 14, 0));
  EXPECT_TRUE(TextAt(Screen(), 5, 41, "A.BAN", 14, 0));

  // One character at scale 1: 8 dot lines of 48 bytes and an empty line, each ending CR LF.
  const std::string banner = support::ReadFile("A.BAN");
  // 8 lines of 48 + 2 bytes are 400, and the CR LF of the empty line makes 402.
  EXPECT_EQ(banner.size(), 402u);
  EXPECT_EQ(support::SplitLines(banner).size(), 9u);
  EXPECT_EQ(banner.substr(banner.size() - 4), "\r\n\r\n");
}

// ENTER at the first prompt chooses the characters as entered, with no confirming key after it.
// Scale 3 gives 3 x 24 = 72 characters, and the echo begins in column 2, hence the blank before
// "Hi".
TEST_F(WholeRunTest, EscInTheTextEntryLeavesAnEmptyFileAndTheTextOnTheEntryLine) {
  EXPECT_EQ(RunWith({kEnter, "3", "s", "i", "g", "n", kEnter, "H", "i", kEsc}), 0);
  EXPECT_TRUE(std::filesystem::exists("SIGN.BAN"));
  EXPECT_EQ(std::filesystem::file_size("SIGN.BAN"), 0u);
  EXPECT_TRUE(TextAt(Screen(), 9, 1, " Hi", 15, 3));
  EXPECT_TRUE(TextAt(Screen(), 3, 41, "Characters as Entered!", 14, 0));
  EXPECT_TRUE(TextAt(Screen(), 4, 41, "72", 14, 0));
}

TEST(WholeRunAbort, EscBeforeTheTextEntryCreatesNoFile) {
  // ESC at the first prompt, at the scale prompt, and in the middle of the file name after "NA"
  // has been typed.
  const std::vector<std::vector<Bytes>> runs = {
      {kEsc}, {"#", "Y", kEsc}, {"#", "Y", "2", "N", "A", kEsc}};
  for (const auto& keys : runs) {
    SCOPED_TRACE(testing::PrintToString(keys));
    support::TemporaryDirectory directory{support::TemporaryDirectory::kMoveIn};
    support::HeadlessConsole headless;
    headless.backend.Type(keys);
    EXPECT_EQ(RunBannerMaker(*headless.console, CommandInterpreterFromEnvironment()), 0);
    EXPECT_TRUE(headless.backend.ScriptDone());
    EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
  }
}

// `N` turns down the `#`, so `%` is taken as a new choice and not as a scale. The prompt's 30
// cells end in column 33; the 47 blanks from column 34 to 80 show that no width was written on row
// 4.
TEST_F(WholeRunTest, TheScalePromptWaitsForAConfirmedFillKey) {
  EXPECT_EQ(RunWith({"#", "N", "%", kEsc, kEsc}), 0);
  EXPECT_TRUE(TextAt(Screen(), 4, 4, "use the entered characters:   ", 7, 0));
  EXPECT_TRUE(support::BlanksAt(Screen(), 4, 34, 47, 7, 0));
}

// Runs to each ending after the text entry, with a stand-in interpreter to print through.
class WholeRunEndingTest : public WholeRunTest {
 protected:
  // Built after the base class's members, so `directory` exists by the time it is handed over.
  support::FakeInterpreter interpreter{directory};
};

TEST_F(WholeRunEndingTest, BannerFileThatCannotBeCreatedIsReportedFromRowSeven) {
  std::filesystem::create_directory(directory / "A.BAN");  // refused even to root
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter}), 0);
  EXPECT_TRUE(headless.backend.ScriptDone());
  EXPECT_EQ(headless.Text(9, 1, 23), " **** ERROR Abort **** ");
  EXPECT_EQ(Screen().At(9, 1).background, 4);
  EXPECT_EQ(headless.Text(11, 1, 18), "Error Number:  75 ");
  EXPECT_EQ(headless.Text(12, 1, 19), "Errot Line:    160 ");
  EXPECT_EQ(Screen().CursorRow(), 15);
  EXPECT_EQ(Screen().CursorColumn(), 1);
}

// The variable has to be gone before RunWith, which makes the interpreter from the environment.
// The failure still ends in status 0, as the run's own trap reports it on the screen.
TEST_F(WholeRunEndingTest, PrintingWithoutComspecIsReportedAtStage470) {
  support::ScopedEnv comspec("COMSPEC", std::nullopt);
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter, "X", kEnter, "Y"}), 0);
  EXPECT_EQ(headless.Text(3, 1, 26), "  A.BAN Sent to PRN Device");
  EXPECT_EQ(headless.Text(8, 1, 17), "Error Number:  5 ");
  EXPECT_EQ(headless.Text(9, 1, 19), "Errot Line:    470 ");
  EXPECT_FALSE(std::filesystem::is_empty(directory / "A.BAN"));  // complete, and kept
}

TEST_F(WholeRunEndingTest, PrintingRunsTheInterpreterAndFinishes) {
  support::ScopedEnv comspec("COMSPEC", interpreter.Program());
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter, "X", kEnter, "y"}), 0);
  EXPECT_EQ(interpreter.Arguments(), "/C\nPRINT A.BAN\n");
  EXPECT_EQ(interpreter.Banner(), support::ReadFile(directory / "A.BAN"));
  EXPECT_EQ(headless.Text(12, 1, 10), "Finished! ");
  EXPECT_EQ(Screen().CursorRow(), 15);
}

}  // namespace
}  // namespace orivane
