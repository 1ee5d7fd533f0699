/*
 * Checks the prompt that asks for the fill key, echoes it and asks for confirmation. At the first
 * wait Enter completes the phase without a question and Esc aborts it; another key leads to the
 * question, where Y or y completes and the other answers tried lead back to the first wait. The
 * fixture holds one console and one run for each test. FirstScreen makes a reference picture on a
 * console of its own, and the refusal tests compare whole screens with it to show that nothing of
 * an earlier pass remains.
 */
#include "dialogs/PromptFillCharacter.h"

#include <gtest/gtest.h>

#include <vector>

#include "run/TitleScreen.h"
#include "support/HeadlessConsole.h"
#include "support/ScreenChecks.h"

namespace orivane {
namespace {

using support::BlanksAt;
using support::kEnter;
using support::kEsc;
using support::kF1;
using support::kTab;
using support::ScanKey;
using support::TextAt;

// The blanks at both ends are part of the checked text. It is 18 bytes long, so a question
// starting at column 35 leaves the cursor at 53.
const Bytes kQuestion = "   Correct? (Y/N) ";

class FillCharacterTest : public testing::Test {
 protected:
  // A script has to hold the answers too: "#" alone would leave the phase waiting at its question.
  PromptOutcome Prompt(std::vector<Bytes> keys) {
    headless.backend.Type(std::move(keys));
    const PromptOutcome outcome = PromptFillCharacter(run);
    EXPECT_TRUE(headless.backend.ScriptDone()) << "the phase ended before its last key";
    return outcome;
  }
  std::size_t Beeps() { return headless.SoundedTones().size(); }
  const orivane::Screen& Screen() const { return headless.Screen(); }

  // Must stay before run, whose initialiser uses the console.
  support::HeadlessConsole headless;
  orivane::Run run{*headless.console};
};

// The screen of a fresh pass, at its fill-key wait.
std::array<Cell, Screen::kRows * Screen::kColumns> FirstScreen() {
  // A separate console keeps the reference free of what the calling test has drawn. The cells are
  // returned by value, so they outlive it.
  support::HeadlessConsole headless;
  orivane::Run run{*headless.console};
  headless.backend.Type({kEsc});
  PromptFillCharacter(run);
  return support::Cells(headless.Screen());
}

TEST_F(FillCharacterTest, FirstScreenAsksForTheFillKey) {
  // Leftovers from before the run must go.
  headless.console->MoveCursor(20, 5);
  // Row 20 lies outside the prompt's own text, so the blank row expected there below proves that
  // the phase clears the screen.
  headless.console->WriteText("old screen");

  EXPECT_EQ(Prompt({kEsc}), PromptOutcome::Aborted);

  EXPECT_TRUE(TextAt(Screen(), 1, 1, titleText, 15, 1));
  EXPECT_TRUE(BlanksAt(Screen(), 1, 78, 3, 7, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 2, 1, 80, 7, 0));
  // Row 3 is checked in pieces that meet without a gap: columns 1 to 3, 4 to 66, 67 to 71, 72 to
  // 74 and 75 to 80. A shifted or miscoloured word fails in one of them.
  EXPECT_TRUE(BlanksAt(Screen(), 3, 1, 3, 7, 0));
  EXPECT_TRUE(TextAt(Screen(), 3, 4,
                     "Enter the character to be used in printing the banner or press ", 7, 0));
  EXPECT_TRUE(TextAt(Screen(), 3, 67, "ENTER", 15, 0));
  EXPECT_TRUE(TextAt(Screen(), 3, 72, " to", 7, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 3, 75, 6, 7, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 4, 1, 3, 7, 0));
  EXPECT_TRUE(TextAt(Screen(), 4, 4, "use the entered characters:   ", 7, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 4, 34, 47, 7, 0));
  EXPECT_TRUE(BlanksAt(Screen(), 20, 1, 80, 7, 0));

  EXPECT_EQ(Screen().CursorRow(), 4);
  EXPECT_EQ(Screen().CursorColumn(), 34);
  EXPECT_TRUE(Screen().CursorVisible());
  EXPECT_EQ(Screen().Shape(), (CursorShape{4, 5}));
  EXPECT_EQ(run.currentStage, 90);
  EXPECT_EQ(Beeps(), 0u);
}

// fillKey and echo are separate because the stored key and its cells can differ: Tab is stored as
// the key but shows seven blanks, and Ctrl+G is stored but shows nothing.
struct AcceptedCase {
  const char* name;
  std::vector<Bytes> keys;
  Bytes fillKey;
  Bytes echo;          // the cells from row 4, column 34, in 15 on 0
  int questionColumn;  // 0: no question asked
  std::size_t beeps;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test.
class AcceptedFillKey : public FillCharacterTest,
                        public testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedFillKey, IsStoredAsDeliveredAndEchoedBeforeTheQuestion) {
  const AcceptedCase& c = GetParam();
  EXPECT_EQ(Prompt(c.keys), PromptOutcome::Completed);
  EXPECT_EQ(run.settings.fillKey, c.fillKey);

  EXPECT_TRUE(TextAt(Screen(), 4, 34, c.echo, 15, 0));
  EXPECT_EQ(Screen().CursorRow(), 4);
  // Enter alone skips the question, so the echo area stays blank and the stage stays at 90 instead
  // of reaching 95.
  if (c.questionColumn == 0) {
    EXPECT_TRUE(BlanksAt(Screen(), 4, 34, 47, 7, 0));
    EXPECT_EQ(Screen().CursorColumn(), 34);
    EXPECT_EQ(run.currentStage, 90);
  } else {
    // The question follows the echo directly, at 34 plus its length: 35 for "#", 36 for the two
    // bytes of F1, 41 for Tab and 34 for Ctrl+G.
    EXPECT_TRUE(TextAt(Screen(), 4, c.questionColumn, kQuestion, 7, 0));
    EXPECT_EQ(Screen().CursorColumn(), c.questionColumn + static_cast<int>(kQuestion.size()));
    EXPECT_EQ(run.currentStage, 95);
  }
  // What the scale prompt starts from.
  EXPECT_EQ(Screen().Foreground(), 7);
  EXPECT_EQ(Screen().Background(), 0);
  EXPECT_TRUE(Screen().CursorVisible());
  EXPECT_EQ(Screen().Shape(), (CursorShape{4, 5}));
  EXPECT_EQ(Beeps(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    KeyClasses, AcceptedFillKey,
    testing::Values(AcceptedCase{"EnterMeansAsEntered", {kEnter}, kEnter, "", 0, 0},
                    AcceptedCase{"Character", {"#", "Y"}, "#", "#", 35, 0},
                    AcceptedCase{"LowerCaseYes", {"*", "y"}, "*", "*", 35, 0},
                    AcceptedCase{"YAsTheFillKey", {"Y", "Y"}, "Y", "Y", 35, 0},
                    AcceptedCase{"LowerCaseFillKeyStaysLower", {"m", "Y"}, "m", "m", 35, 0},
                    AcceptedCase{"ByteAbove127", {"\xdb", "Y"}, "\xdb", "\xdb", 35, 0},
                    // F1: a blank cell (byte 0) and ';'.
                    AcceptedCase{"FunctionKeyKeepsBothBytes", {kF1, "Y"}, kF1, kF1, 36, 0},
                    AcceptedCase{"BackspaceShowsItsGlyph", {"\b", "Y"}, "\b", "\b", 35, 0},
                    // From column 34 to the tab stop at 41.
                    AcceptedCase{"TabEchoesBlanks", {kTab, "Y"}, kTab, "       ", 41, 0},
                    AcceptedCase{"CtrlGBeepsInsteadOfShowing", {"\a", "Y"}, "\a", "", 34, 1}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Were an answer taken as yes, the phase would complete and leave the final Esc unread. Esc as the
// answer only refuses; it takes the second Esc, at the fill-key wait, to abort.
TEST(FillCharacterConfirmation, EveryAnswerButYRedrawsTheSameFirstScreen) {
  const auto firstScreen = FirstScreen();
  const std::vector<Bytes> refusals = {
      "N", "n", kEsc, kEnter, "#", "1", " ", ScanKey(21) /* Alt+Y */, kF1, "\xff"};
  for (const Bytes& answer : refusals) {
    SCOPED_TRACE(testing::PrintToString(answer));
    support::HeadlessConsole headless;
    orivane::Run run{*headless.console};
    headless.backend.Type({"#", answer, kEsc});
    EXPECT_EQ(PromptFillCharacter(run), PromptOutcome::Aborted);
    EXPECT_TRUE(headless.backend.ScriptDone());
    EXPECT_EQ(support::Cells(headless.Screen()), firstScreen);
    EXPECT_EQ(headless.Screen().CursorColumn(), 34);
    EXPECT_EQ(run.currentStage, 90);
    EXPECT_TRUE(headless.SoundedTones().empty());
  }
}

TEST_F(FillCharacterTest, RefusingAgainAndAgainKeepsNothingOfEarlierPasses) {
  // Five refused passes, then an accepted one: "#" with N, F1 with Esc, "y" with "n", Tab with
  // Enter and "@" with ScanKey(72). The last Enter comes at the fill-key wait, where it is a
  // choice and not a refusal.
  EXPECT_EQ(Prompt({"#", "N", kF1, kEsc, "y", "n", kTab, kEnter, "@", ScanKey(72), kEnter}),
            PromptOutcome::Completed);
  EXPECT_EQ(run.settings.fillKey, kEnter);
  // Completing with Enter draws nothing more, so the screen must equal the one that Esc leaves at
  // the first wait.
  EXPECT_EQ(support::Cells(Screen()), FirstScreen());
}

}  // namespace
}  // namespace orivane
