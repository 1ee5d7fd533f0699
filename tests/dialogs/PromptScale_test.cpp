/*
 * Drives the scale prompt with scripted keys on a headless console and checks the screen, cursor,
 * tones and stored setting it leaves. Each test first runs the fill-character prompt on the same
 * Run, because the scale prompt replaces that prompt's question with a summary line. Esc aborts
 * with the question still on screen, so the tests use it to inspect the prompt itself; a key from
 * 1 to 3 completes it. Refused keys are judged by comparing all cells with those of a reference
 * run.
 */
#include "dialogs/PromptScale.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/PromptFillCharacter.h"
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

const Bytes kScaleQuestion =
    "Enter the banner scale (1 for 24 characters wide, 2 for 48, or 3 for 72) ";

// The scale prompt on the screen the fill-character prompt leaves behind.
struct ScaleRun {
  // Runs the real fill-character prompt instead of building its screen by hand. The check is an
  // EXPECT because GoogleTest's ASSERT macros cannot be used in a constructor.
  explicit ScaleRun(std::vector<Bytes> fillKeys) {
    headless.backend.Type(std::move(fillKeys));
    EXPECT_EQ(PromptFillCharacter(run), PromptOutcome::Completed);
  }
  // All keys are queued before the prompt starts, so the list has to end with the key that
  // finishes it: Esc, or an accepted scale.
  PromptOutcome Prompt(std::vector<Bytes> keys) {
    headless.backend.Type(std::move(keys));
    const PromptOutcome outcome = PromptScale(run);
    EXPECT_TRUE(headless.backend.ScriptDone()) << "the phase ended before its last key";
    return outcome;
  }
  // Within this struct the method's name hides the type of the same name, which is why the type is
  // written with its namespace.
  const orivane::Screen& Screen() const { return headless.Screen(); }

  // Must stay declared before run: members are initialised in this order, and run is built from
  // the console held here.
  support::HeadlessConsole headless;
  orivane::Run run{*headless.console};
};

struct FillCase {
  const char* name;
  std::vector<Bytes> fillKeys;
  Bytes description;
};

class FillSummary : public testing::TestWithParam<FillCase> {};

TEST_P(FillSummary, ReplacesTheFillQuestionAndAsksForTheScale) {
  const FillCase& c = GetParam();
  ScaleRun scale(c.fillKeys);
  EXPECT_EQ(scale.Prompt({kEsc}), PromptOutcome::Aborted);
  const Screen& screen = scale.Screen();

  EXPECT_TRUE(TextAt(screen, 1, 1, " ORIVANE  v1.2", 15, 1));
  EXPECT_TRUE(BlanksAt(screen, 3, 2, 12, 7, 0));
  EXPECT_TRUE(TextAt(screen, 3, 14, "Banner Form Character:     ", 15, 0));
  EXPECT_TRUE(TextAt(screen, 3, 41, c.description, 14, 0));
  // The description's length decides where the blanks begin: the 22 bytes of "Characters as
  // Entered!" end at column 62, so 15 blanks follow, from 63 to 77.
  const int afterDescription = 41 + static_cast<int>(c.description.size());
  EXPECT_TRUE(BlanksAt(screen, 3, afterDescription, 78 - afterDescription, 7, 0));
  EXPECT_TRUE(BlanksAt(screen, 4, 2, 76, 7, 0));
  EXPECT_TRUE(BlanksAt(screen, 5, 1, 2, 7, 0));
  EXPECT_TRUE(TextAt(screen, 5, 3, kScaleQuestion, 7, 0));

  EXPECT_EQ(screen.CursorRow(), 5);
  // The question starts at column 3 and is 73 characters long with its closing space, so the
  // cursor waits at 76.
  EXPECT_EQ(screen.CursorColumn(), 76);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.Shape(), (CursorShape{5, 6}));
  EXPECT_EQ(scale.run.currentStage, 110);
  EXPECT_TRUE(scale.headless.SoundedTones().empty());
}

// In the Y case the first key is the fill character and the second the answer to the prompt's
// follow-up; Enter alone needs no second key.
INSTANTIATE_TEST_SUITE_P(FillKeys, FillSummary,
                         testing::Values(FillCase{"AsEntered", {kEnter}, "Characters as Entered!"},
                                         FillCase{"Character", {"#", "Y"}, "#"},
                                         FillCase{"Y", {"Y", "y"}, "Y"},
                                         FillCase{"FunctionKeyBothBytes", {kF1, "Y"}, kF1}),
                         [](const auto& instance) { return std::string(instance.param.name); });

struct ScaleCase {
  Bytes key;
  std::int16_t scale;
  const char* label;
};

class AcceptedScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(AcceptedScale, ShowsTheWidthInTheSummary) {
  const ScaleCase& c = GetParam();
  ScaleRun scale({kEnter});
  EXPECT_EQ(scale.Prompt({c.key}), PromptOutcome::Completed);
  EXPECT_EQ(scale.run.settings.scale, c.scale);
  const Screen& screen = scale.Screen();

  EXPECT_TRUE(TextAt(screen, 3, 41, "Characters as Entered!", 14, 0));
  EXPECT_TRUE(BlanksAt(screen, 4, 2, 12, 7, 0));
  EXPECT_TRUE(TextAt(screen, 4, 14, "Banner Character Scale:    ", 15, 0));
  EXPECT_TRUE(TextAt(screen, 4, 41, c.label, 14, 0));
  // The two digits of the label fill columns 41 and 42. These 16 characters then end at 58,
  // leaving 19 blanks up to column 77.
  EXPECT_TRUE(TextAt(screen, 4, 43, " Characters Wide", 14, 0));
  EXPECT_TRUE(BlanksAt(screen, 4, 59, 19, 7, 0));
  // Completing clears the whole question row, whereas aborting leaves the question there.
  EXPECT_TRUE(BlanksAt(screen, 5, 1, 80, 7, 0));

  // What the file-name prompt starts from.
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.Shape(), (CursorShape{5, 6}));
  EXPECT_EQ(scale.run.currentStage, 110);
  EXPECT_TRUE(scale.headless.SoundedTones().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AcceptedScale,
                         testing::Values(ScaleCase{"1", 1, "24"}, ScaleCase{"2", 2, "48"},
                                         ScaleCase{"3", 3, "72"}),
                         [](const auto& instance) {
                           return "Key" + std::string(RawBytes(instance.param.key));
                         });

TEST(RefusedScale, EveryOtherKeyBeepsOnceAndLeavesThePromptAsItWas) {
  ScaleRun reference({"#", "Y"});
  reference.Prompt({kEsc});
  const auto promptScreen = support::Cells(reference.Screen());

  // Alt+N is 0 and 49: its second byte is the code of "1", and still it counts as 0.
  const std::vector<Bytes> refused = {"0",    "4",  "5",    "6", "7",         "8",        "9",
                                      kEnter, " ",  "a",    "Q", "+",         "-",        ".",
                                      kTab,   "\b", "\xfd", kF1, ScanKey(72), ScanKey(49)};
  // Each key gets a fresh run and is typed twice, so the second refusal starts from whatever the
  // first left behind. Esc then ends the run as it ended the reference, which makes the two
  // screens comparable.
  for (const Bytes& key : refused) {
    SCOPED_TRACE(testing::PrintToString(key));
    ScaleRun scale({"#", "Y"});
    EXPECT_EQ(scale.Prompt({key, key, kEsc}), PromptOutcome::Aborted);
    EXPECT_EQ(scale.headless.SoundedTones().size(), 2u);
    EXPECT_EQ(support::Cells(scale.Screen()), promptScreen);
    EXPECT_EQ(scale.Screen().CursorColumn(), 76);
  }
}

TEST(RefusedScale, AValidKeyAfterRefusalsIsTaken) {
  ScaleRun scale({kEnter});
  // Three refusals, one of them a function key, give the three tones expected below; the accepted
  // 3 adds none.
  EXPECT_EQ(scale.Prompt({"0", kF1, "4", "3"}), PromptOutcome::Completed);
  EXPECT_EQ(scale.run.settings.scale, 3);
  EXPECT_EQ(scale.headless.SoundedTones().size(), 3u);
  EXPECT_TRUE(TextAt(scale.Screen(), 4, 41, "72", 14, 0));
}

}  // namespace
}  // namespace orivane
