/*
 * Runs the complete program in-process, from the first prompt to its return code, and checks the
 * final screen together with the files it leaves. The keys for all prompts are queued at once, so
 * each script has to follow the order fill key, scale, file name, text. Every run works in a
 * temporary directory, where the banner file is looked up by its bare name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/MainSequence.h"
#include "support/Files.h"
#include "support/HeadlessConsole.h"
#include "support/ScreenChecks.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using testing::kEnter;
using testing::kEsc;
using testing::TextAt;

// Whole runs in-process, through every prompt; the endings are checked elsewhere.
class WholeRunTest : public ::testing::Test {
 protected:
  int RunWith(std::vector<Bytes> keys) {
    headless.backend.Type(std::move(keys));
    return RunBannerMaker(*headless.console);
  }
  const orivane::Screen& Screen() const { return headless.Screen(); }

  // Declared before the console, so the directory is set up first and, as members are destroyed in
  // reverse order, removed last.
  testing::TemporaryDirectory directory{testing::TemporaryDirectory::kEnter};
  testing::HeadlessConsole headless;
};

TEST_F(WholeRunTest, ThePromptsLeadToAFinishedBannerFile) {
  // "#" and "y" settle the fill key, "1" the scale, "a" with Enter the name A.BAN and "X" with
  // Enter the text.
  EXPECT_EQ(RunWith({"#", "y", "1", "a", kEnter, "X", kEnter, "N"}), 0);

  EXPECT_TRUE(TextAt(Screen(), 3, 14, "Banner Form Character:     ", 15, 0));
  EXPECT_TRUE(TextAt(Screen(), 3, 41, "#", 14, 0));
  EXPECT_TRUE(TextAt(Screen(), 4, 41, "24 Characters Wide", 14, 0));
  EXPECT_TRUE(TextAt(Screen(), 5, 41, "A.BAN", 14, 0));

  // One character at scale 1: 8 dot lines of 48 bytes and an empty line, each ending CR LF.
  const std::string banner = testing::ReadFile("A.BAN");
  // 8 lines of 48 + 2 bytes make 400, and the empty line adds 2. The last four bytes are therefore
  // the ends of the final dot line and of the empty line.
  EXPECT_EQ(banner.size(), 402u);
  EXPECT_EQ(testing::SplitLines(banner).size(), 9u);
  EXPECT_EQ(banner.substr(banner.size() - 4), "\r\n\r\n");
}

TEST_F(WholeRunTest, EscInTheTextEntryLeavesAnEmptyFileAndTheTextOnTheEntryLine) {
  // The file already exists once the text entry is reached, but "Hi" was never confirmed with
  // Enter, so its size stays 0. Leaving with Esc still returns 0.
  EXPECT_EQ(RunWith({kEnter, "3", "s", "i", "g", "n", kEnter, "H", "i", kEsc}), 0);
  EXPECT_TRUE(std::filesystem::exists("SIGN.BAN"));
  EXPECT_EQ(std::filesystem::file_size("SIGN.BAN"), 0u);
  EXPECT_TRUE(TextAt(Screen(), 9, 1, " Hi", 15, 3));
  EXPECT_TRUE(TextAt(Screen(), 3, 41, "Characters as Entered!", 14, 0));
  EXPECT_TRUE(TextAt(Screen(), 4, 41, "72", 14, 0));
}

TEST(WholeRunAbort, EscBeforeTheTextEntryCreatesNoFile) {
  // Esc at the fill-key wait, at the scale prompt, and in the file-name prompt after "NA" has been
  // typed.
  const std::vector<std::vector<Bytes>> runs = {
      {kEsc}, {"#", "Y", kEsc}, {"#", "Y", "2", "N", "A", kEsc}};
  for (const auto& keys : runs) {
    SCOPED_TRACE(::testing::PrintToString(keys));
    testing::TemporaryDirectory directory{testing::TemporaryDirectory::kEnter};
    testing::HeadlessConsole headless;
    headless.backend.Type(keys);
    EXPECT_EQ(RunBannerMaker(*headless.console), 0);
    EXPECT_TRUE(headless.backend.ScriptDone());
    EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
  }
}

TEST_F(WholeRunTest, TheScalePromptWaitsForAConfirmedFillKey) {
  // "N" refuses "#", the first Esc refuses "%", and the second Esc aborts at the fill-key wait.
  // The screen must still show that prompt with an empty echo area.
  EXPECT_EQ(RunWith({"#", "N", "%", kEsc, kEsc}), 0);
  EXPECT_TRUE(TextAt(Screen(), 4, 4, "use the entered characters:   ", 7, 0));
  EXPECT_TRUE(testing::BlanksAt(Screen(), 4, 34, 47, 7, 0));
}

}  // namespace
}  // namespace orivane
