/*
 * Runs the text entry phase on a headless console with scripted keys and checks what it leaves
 * behind. The fixture puts a Run in the state the phase expects, Enter() queues the keys and calls
 * the phase, and the tests then look at the text, the stage, the screen, the tones and the file on
 * disk. Two tables of cases cover ordinary typing and BACKSPACE once the echo has left its row.
 * The last tests cover the length limit and a file that cannot be created, where the phase ends in
 * a RunError.
 */
#include "banner/EnterBannerText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"
#include "support/HeadlessConsole.h"
#include "support/ScreenChecks.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::BlanksAt;
using support::kBackspace;
using support::kEnter;
using support::kEsc;
using support::Keys;
using support::kF1;
using support::kTab;
using support::operator+;
using support::TextAt;

// Each element is one key press, so Repeat("x", 79) is 79 presses and not one key of 79 bytes. The
// result joins with other key lists through support::operator+.
std::vector<Bytes> Repeat(const Bytes& key, std::size_t times) {
  return std::vector<Bytes>(times, key);
}

class EnterBannerTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // As the file-name prompt leaves them.
    run.settings.fileName = "MYSIGN.BAN";
    // The phase moves this on to 200 once the file is open, so the value found afterwards tells on
    // which side of that step it ended.
    run.currentStage = 160;
  }

  // For runs that return. When the phase throws, the check of the script is skipped, so the tests
  // that expect a RunError call EnterBannerText themselves.
  PromptOutcome Enter(std::vector<Bytes> keys) {
    headless.backend.Type(std::move(keys));
    const PromptOutcome outcome = EnterBannerText(run);
    EXPECT_TRUE(headless.backend.ScriptDone()) << "the phase ended before its last key";
    return outcome;
  }
  const orivane::Screen& Screen() const { return headless.Screen(); }
  std::uintmax_t FileSize() const { return std::filesystem::file_size("MYSIGN.BAN"); }

  // The order of these members matters: `run` refers to the console and holds the open banner
  // file, so it is destroyed first, then the console, and the directory last.
  support::TemporaryDirectory directory{support::TemporaryDirectory::kMoveIn};
  support::HeadlessConsole headless;
  orivane::Run run{*headless.console};
};

TEST_F(EnterBannerTextTest, DrawsTheEntryScreenAndCreatesTheFileBeforeTheFirstKey) {
  {
    // The inner block closes this file before the phase opens the same name. Its old contents must
    // be gone afterwards, which the size of 0 below shows.
    std::ofstream old("MYSIGN.BAN");
    old << "an older banner";
  }
  // What the file-name prompt left on row 6.
  headless.console->MoveCursor(6, 16);
  // Colours other than 7 on 0, so the check of row 6 fails if the phase leaves the row as it was
  // or blanks it in the colours it finds.
  headless.console->SetColors(15, 4, 0);
  headless.console->WriteText("Enter Filename for Banner File: MYSIGN  .BAN");

  // With ESC as the only key, whatever is checked below was done without any text being typed.
  EXPECT_EQ(Enter({kEsc}), PromptOutcome::Aborted);

  EXPECT_TRUE(BlanksAt(Screen(), 6, 1, 79, 7, 0));
  EXPECT_TRUE(TextAt(Screen(), 5, 14, "Banner Filename:           ", 15, 0));
  EXPECT_TRUE(TextAt(Screen(), 5, 41, "MYSIGN.BAN", 14, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 5, 51, 30, 7, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 7, 1, 1, 7, 0));
  EXPECT_TRUE(TextAt(Screen(), 7, 2, "Begin typing your banner (press ", 7, 0));
  EXPECT_TRUE(TextAt(Screen(), 7, 34, "ENTER", 15, 0));
  EXPECT_TRUE(TextAt(Screen(), 7, 39, " at any time to end this program)", 7, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 8, 1, 80, 7, 0));
  // The entry line is a bar of 77 cells; columns 78 to 80 keep the normal colours.
  EXPECT_TRUE(BlanksAt(Screen(), 9, 1, 77, 15, 3));
  EXPECT_TRUE(BlanksAt(Screen(), 9, 78, 3, 7, 0));

  EXPECT_EQ(Screen().CursorRow(), 9);
  EXPECT_EQ(Screen().CursorColumn(), 2);
  EXPECT_TRUE(Screen().CursorVisible());
  EXPECT_EQ(Screen().Shape(), (CursorShape{7, 8}));
  EXPECT_EQ(Screen().Foreground(), 15);
  EXPECT_EQ(Screen().Background(), 3);

  EXPECT_EQ(run.settings.printCommand, "PRINT MYSIGN.BAN");
  EXPECT_TRUE(run.fontWindow.has_value()) << "the font is selected before the first key";
  EXPECT_EQ(run.currentStage, 200);
  EXPECT_TRUE(run.bannerFile.IsOpen());
  EXPECT_EQ(FileSize(), 0u);
  EXPECT_TRUE(headless.SoundedTones().empty());
}

// One run of keys and what it must leave. `text` and `echo` are separate because they can differ:
// a tab is one byte of text but several cells, and Ctrl-G is kept in the text but shows nothing.
struct TypingCase {
  const char* name;
  std::vector<Bytes> keys;
  PromptOutcome outcome;
  Bytes text;
  Bytes echo;  // row 9 from column 2, in 15 on 3
  int cursorColumn;
  std::size_t beeps;
};

class Typing : public EnterBannerTextTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, TakesTheKeysAndEchoesThemOnTheEntryLine) {
  const TypingCase& c = GetParam();
  EXPECT_EQ(Enter(c.keys), c.outcome);
  EXPECT_EQ(run.bannerText, c.text);
  EXPECT_TRUE(BlanksAt(Screen(), 9, 1, 1, 15, 3));
  EXPECT_TRUE(TextAt(Screen(), 9, 2, c.echo, 15, 3));
  // The echo starts in column 2 and the bar ends in column 77. For "AB" this gives column 4, and
  // 78 - 4 = 74 cells must still be blank.
  const int afterEcho = 2 + static_cast<int>(c.echo.size());
  EXPECT_TRUE(BlanksAt(Screen(), 9, afterEcho, 78 - afterEcho, 15, 3));
  EXPECT_EQ(Screen().CursorRow(), 9);
  EXPECT_EQ(Screen().CursorColumn(), c.cursorColumn);
  EXPECT_EQ(headless.SoundedTones().size(), c.beeps);
  EXPECT_EQ(run.currentStage, 200);
  // The phase only collects the text; nothing of it is in the file yet, even after ENTER.
  EXPECT_EQ(FileSize(), 0u);
}

// BACKSPACE counts bytes, not keys: F1 adds two bytes and moves the cursor to column 4, and one
// BACKSPACE takes off the second byte alone and leaves the cursor in column 3. The case names
// become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    testing::Values(
        TypingCase{"EnterAtOnceGivesAnEmptyText", {kEnter}, PromptOutcome::Completed, "", "", 2, 0},
        TypingCase{"BackspaceOnAnEmptyTextBeeps",
                   {kBackspace, kEnter},
                   PromptOutcome::Completed,
                   "",
                   "",
                   2,
                   1},
        // A in column 2, C in column 3, the cursor in column 4.
        TypingCase{
            "BackspaceRemovesTheLastByte",
            Keys("AB") + std::vector<Bytes>{kBackspace} + Keys("C") + std::vector<Bytes>{kEnter},
            PromptOutcome::Completed, "AC", "AC", 4, 0},
        TypingCase{"LowerCaseStaysLowerCase", Keys("Hi there") + std::vector<Bytes>{kEnter},
                   PromptOutcome::Completed, "Hi there", "Hi there", 10, 0},
        TypingCase{
            "TwoByteKeyAddsBothBytes", {kF1, kEnter}, PromptOutcome::Completed, kF1, kF1, 4, 0},
        TypingCase{"BackspaceAfterATwoByteKeyKeepsTheZeroByte",
                   {kF1, kBackspace, kEnter},
                   PromptOutcome::Completed,
                   Bytes(1, '\0'),
                   Bytes(1, '\0'),
                   3,
                   0},
        // The tab byte goes into the text; the echo fills up to the tab stop at column 9.
        TypingCase{"TabEntersByte9",
                   {kTab, "X", kEnter},
                   PromptOutcome::Completed,
                   "\tX",
                   "       X",
                   10,
                   0},
        TypingCase{
            "CtrlGBeepsAndIsKept", {"A", "\a", kEnter}, PromptOutcome::Completed, "A\a", "A", 3, 1},
        TypingCase{"BytesAbove127AndBackspaceGlyphs",
                   {"\x82", "\xdb", kEnter},
                   PromptOutcome::Completed,
                   "\x82\xdb",
                   "\x82\xdb",
                   4,
                   0},
        TypingCase{"EscDropsTheTextAndKeepsTheEcho", Keys("AB") + std::vector<Bytes>{kEsc},
                   PromptOutcome::Aborted, "", "AB", 4, 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Columns 2 to 80 hold 79 bytes, so the 80th byte is the first on row 10. The end of the bar in
// column 77 does not stop the echo.
TEST_F(EnterBannerTextTest, TheEchoGoesOnInColumn1OfRow10AfterColumn80) {
  EXPECT_EQ(Enter(Repeat("x", 79) + Keys("y") + std::vector<Bytes>{kEnter}),
            PromptOutcome::Completed);
  EXPECT_EQ(run.bannerText, Bytes(79, 'x') + "y");
  EXPECT_TRUE(TextAt(Screen(), 9, 2, Bytes(79, 'x'), 15, 3));
  EXPECT_TRUE(TextAt(Screen(), 10, 1, "y", 15, 3));
  EXPECT_EQ(Screen().CursorRow(), 10);
  EXPECT_EQ(Screen().CursorColumn(), 2);
}

// BACKSPACE once the echo has left row 9: the cell before the cursor is blanked where the cursor
// really is, across row boundaries, and never with a column outside the screen.
struct LeftRowCase {
  const char* name;
  std::vector<Bytes> keys;  // ENTER follows
  std::size_t textLength;
  int row;  // where the cursor ends, on the blanked cell
  int column;
  // 0 where no row is checked.
  int untouchedRow;  // a row that must still show the typed x's up to column 80
};

class BackspaceOffRow9 : public EnterBannerTextTest,
                         public testing::WithParamInterface<LeftRowCase> {};

TEST_P(BackspaceOffRow9, BlanksTheCellBeforeTheCursorWithoutAnError) {
  const LeftRowCase& c = GetParam();
  EXPECT_EQ(Enter(c.keys + std::vector<Bytes>{kEnter}), PromptOutcome::Completed);
  EXPECT_EQ(run.bannerText.size(), c.textLength);
  EXPECT_EQ(Screen().CursorRow(), c.row);
  EXPECT_EQ(Screen().CursorColumn(), c.column);
  EXPECT_TRUE(BlanksAt(Screen(), c.row, c.column, 1, 15, 3));
  if (c.untouchedRow != 0) {
    // Row 9 starts its echo in column 2, the rows below in column 1. If the blanked cell is on the
    // same row, the x's end just before it: with the cursor at row 9, column 80, columns 2 to 79
    // must hold 78 of them.
    const int from = c.untouchedRow == 9 ? 2 : 1;
    const int to = c.untouchedRow == c.row ? c.column - 1 : 80;
    EXPECT_TRUE(TextAt(Screen(), c.untouchedRow, from, Bytes(to - from + 1, 'x'), 15, 3));
  }
  EXPECT_TRUE(headless.SoundedTones().empty());
}

// For OnRow10, 79 of the 81 x's fill row 9 and two stand on row 10, so the cell blanked is column
// 2. After a line feed the cursor is in column 1 of row 10, and BACKSPACE drops the line feed but
// blanks column 80 of row 9, not the x in column 2.
INSTANTIATE_TEST_SUITE_P(
    Positions, BackspaceOffRow9,
    testing::Values(
        // The cursor stands in column 1 of row 10 right after the 79th byte.
        LeftRowCase{"RightAfterColumn80", Repeat("x", 79) + std::vector<Bytes>{kBackspace}, 78, 9,
                    80, 9},
        LeftRowCase{"OnRow10", Repeat("x", 81) + std::vector<Bytes>{kBackspace}, 80, 10, 2, 9},
        LeftRowCase{"BackFromRow10ToRow9", Repeat("x", 80) + Repeat(kBackspace, 2), 78, 9, 80, 9},
        LeftRowCase{"AfterALineFeed", Keys("x\n") + std::vector<Bytes>{kBackspace}, 1, 9, 80, 0},
        // Cursor-left bytes bring the cursor to column 1 of row 9 itself.
        LeftRowCase{"InColumn1OfRow9", Keys("x\x1d\x1d") + std::vector<Bytes>{kBackspace}, 2, 8, 80,
                    0}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(EnterBannerTextTest, BackspaceWithAWrapPendingInColumn80OfRow24BlanksThatCell) {
  // Line feeds take the echo down to row 24; the 80th x fills its last column and leaves the
  // scroll pending.
  const auto down = Repeat("\n", 15) + Repeat("x", 80);
  // BACKSPACE has to blank column 80 itself, since the cursor has not moved past it. The Z then
  // takes that cell and leaves the wrap pending again.
  EXPECT_EQ(Enter(down + std::vector<Bytes>{kBackspace, "Z", kEnter}), PromptOutcome::Completed);
  EXPECT_EQ(run.bannerText, Bytes(15, '\n') + Bytes(79, 'x') + "Z");
  EXPECT_TRUE(TextAt(Screen(), 24, 1, Bytes(79, 'x') + "Z", 15, 3));
  // A scroll would have moved the x's up to this row.
  EXPECT_TRUE(BlanksAt(Screen(), 23, 1, 80, 7, 0)) << "nothing scrolled";
  EXPECT_TRUE(BlanksAt(Screen(), 9, 1, 77, 15, 3));
  EXPECT_TRUE(Screen().WrapPending());
}

// The byte \v sends the cursor to row 1, column 1. No cell lies before that, so BACKSPACE shortens
// the text and leaves the cursor where it is.
TEST_F(EnterBannerTextTest, BackspaceAtTheHomePositionOnlyDropsTheByte) {
  EXPECT_EQ(Enter({"\v", kBackspace, kEnter}), PromptOutcome::Completed);
  EXPECT_EQ(run.bannerText, "");
  EXPECT_EQ(Screen().CursorRow(), 1);
  EXPECT_EQ(Screen().CursorColumn(), 1);
}

struct LimitCase {
  std::size_t typed;  // bytes typed before the last key
  Bytes lastKey;
  bool fails;
};

TEST(EnterBannerTextLimit, TheTextHoldsAtMost32767Bytes) {
  // What counts is the length with the last key added: 32767 + 1 and 32766 + 2 both make 32768 and
  // fail, while 32766 + 1 and 32765 + 2 make exactly 32767 and fit.
  const LimitCase cases[] = {
      {32767, "b", true}, {32766, kF1, true}, {32766, "b", false}, {32765, kF1, false}};
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.typed) + " then " + testing::PrintToString(c.lastKey));
    support::TemporaryDirectory directory{support::TemporaryDirectory::kMoveIn};
    support::HeadlessConsole headless;
    orivane::Run run{*headless.console};
    run.settings.fileName = "LONG.BAN";
    headless.backend.TypeAhead(headless.console->GetKeyboard(), Repeat("a", c.typed));
    headless.backend.Type({c.lastKey, kEnter});
    if (c.fails) {
      try {
        EnterBannerText(run);
        ADD_FAILURE() << "no error on the key that passes the limit";
      } catch (const RunError& error) {
        EXPECT_EQ(error.Number(), errors::kStringTooLong);
      }
      // A key that does not fit adds none of its bytes: F1 after 32766 bytes leaves 32766,
      // although its first byte alone would have fitted.
      EXPECT_EQ(run.bannerText.size(), c.typed);
      EXPECT_EQ(run.currentStage, 200);
    } else {
      EXPECT_EQ(EnterBannerText(run), PromptOutcome::Completed);
      EXPECT_EQ(run.bannerText, Bytes(c.typed, 'a') + c.lastKey);
    }
  }
}

TEST_F(EnterBannerTextTest, AFileThatCannotBeCreatedFailsAtStage160BeforeAnyKey) {
  // A directory under the banner file's name keeps the file from being created.
  std::filesystem::create_directory("MYSIGN.BAN");
  try {
    EnterBannerText(run);
    FAIL() << "the file was created";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Number(), errors::kAccessDenied);
  }
  EXPECT_EQ(run.currentStage, 160);
  // The file is created before the keyboard is first waited on, and the print command is set only
  // after that, so both are still untouched here.
  EXPECT_EQ(headless.backend.Waits(), 0);
  EXPECT_TRUE(run.settings.printCommand.empty());
}

}  // namespace
}  // namespace orivane
