/*
 * Plays scripted keys into the file-name prompt on a headless console, then checks the stored
 * name, the field on screen, the beeps and the stage number. Each test builds its own NameRun:
 * Prompt queues the whole script and runs the phase to its end, and ExpectField then reads the
 * screen that was left. A table covers names that are edited, accepted or given up. Two more tests
 * cover keys refused at any length and name characters typed into a full field. A script has to
 * end with the Enter or Esc that ends the phase.
 */
#include "dialogs/PromptFileName.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/HeadlessConsole.h"
#include "support/ScreenChecks.h"

namespace orivane {
namespace {

using support::kBackspace;
using support::kEnter;
using support::kEsc;
using support::Keys;
using support::kF1;
using support::kTab;
using support::operator+;
using support::ScanKey;
using support::TextAt;

// The file-name prompt on a blank screen in 7 on 0, as the scale prompt leaves rows 6 on.
struct NameRun {
  // The keys are queued before the call because the phase runs to its end inside it. ScriptDone
  // catches a phase that ends too soon: if Enter were taken on an empty name, the script Enter,
  // Enter, Esc would stop with two keys unread.
  PromptOutcome Prompt(std::vector<Bytes> keys) {
    headless.backend.Type(std::move(keys));
    const PromptOutcome outcome = PromptFileName(run);
    EXPECT_TRUE(headless.backend.ScriptDone()) << "the phase ended before its last key";
    return outcome;
  }
  // The label, the field showing `typed` (8 cells) and ".BAN", the cursor behind the name.
  void ExpectField(const Bytes& typed) const {
    const Screen& screen = headless.Screen();
    EXPECT_TRUE(TextAt(screen, 6, 16, "Enter Filename for Banner File: ", 7, 0));
    // Padding to 8 cells also checks that erased characters are gone: "AC" is compared as "AC",
    // six blanks and ".BAN". resize would cut a longer text, so typed must hold at most 8 bytes.
    Bytes field = typed;
    field.resize(8, ' ');
    EXPECT_TRUE(TextAt(screen, 6, 48, field + ".BAN", 15, 4));
    EXPECT_TRUE(support::BlanksAt(screen, 6, 60, 21, 7, 0));
    EXPECT_EQ(screen.CursorRow(), 6);
    // The column follows the length of the name: 48 when empty, 50 after "AC" and 56 after eight
    // characters.
    EXPECT_EQ(screen.CursorColumn(), 48 + static_cast<int>(typed.size()));
    EXPECT_EQ(screen.Foreground(), 15);
    EXPECT_EQ(screen.Background(), 4);
  }

  // Declared before run, which is built from this console; members are initialised in the order of
  // their declaration.
  support::HeadlessConsole headless;
  orivane::Run run{*headless.console};
};

// In an aborted case fileName and field differ on purpose: Esc after "XY" stores no name but
// leaves "XY" on the screen.
struct NameCase {
  const char* name;
  std::vector<Bytes> keys;
  PromptOutcome outcome;
  Bytes fileName;  // empty when aborted
  Bytes field;     // what the field shows at the end
  std::size_t beeps;
};

class NameEditing : public testing::TestWithParam<NameCase> {};

TEST_P(NameEditing, EditsTheFieldAndGivesTheName) {
  const NameCase& c = GetParam();
  NameRun name;
  EXPECT_EQ(name.Prompt(c.keys), c.outcome);
  EXPECT_EQ(name.run.settings.fileName, c.fileName);
  name.ExpectField(c.field);
  EXPECT_EQ(name.headless.SoundedTones().size(), c.beeps);
  // The stage moves on to 160 only with an accepted name; an abort leaves it at 150.
  EXPECT_EQ(name.run.currentStage, c.outcome == PromptOutcome::Completed ? 160 : 150);
  EXPECT_EQ(name.headless.Screen().Shape(), (CursorShape{6, 7}))
      << "the phase keeps the shape it was given";
}

const auto kAborted = PromptOutcome::Aborted;
const auto kCompleted = PromptOutcome::Completed;

// The beep counts include refused Enter and Backspace keys. In EmptiedAgainThenEnter the first
// Backspace erases "Q", the second and the Enter beep on the empty name, and "R" with Enter is
// then accepted, which makes 2.
INSTANTIATE_TEST_SUITE_P(
    States, NameEditing,
    testing::Values(
        NameCase{"EscOnTheEmptyField", {kEsc}, kAborted, "", "", 0},
        NameCase{"EnterOnAnEmptyNameBeeps", {kEnter, kEnter, kEsc}, kAborted, "", "", 2},
        NameCase{"BackspaceOnAnEmptyNameBeeps", {kBackspace, kEsc}, kAborted, "", "", 1},
        NameCase{"SingleCharacter", Keys("A") + std::vector<Bytes>{kEnter}, kCompleted, "A.BAN",
                 "A", 0},
        NameCase{"LowerCaseIsUpperCased", Keys("abc") + std::vector<Bytes>{kEnter}, kCompleted,
                 "ABC.BAN", "ABC", 0},
        NameCase{
            "BackspaceErasesTheLastCharacter",
            Keys("AB") + std::vector<Bytes>{kBackspace} + Keys("C") + std::vector<Bytes>{kEnter},
            kCompleted, "AC.BAN", "AC", 0},
        NameCase{"ColonAndDigitsAreNameCharacters", Keys(":1a9") + std::vector<Bytes>{kEnter},
                 kCompleted, ":1A9.BAN", ":1A9", 0},
        NameCase{"EightCharacters", Keys("orivane8") + std::vector<Bytes>{kEnter}, kCompleted,
                 "ORIVANE8.BAN", "ORIVANE8", 0},
        // The ninth beeps and leaves the cursor on the "." of ".BAN".
        NameCase{"NinthCharacterBeeps", Keys("123456789") + std::vector<Bytes>{kEsc}, kAborted, "",
                 "12345678", 1},
        NameCase{"BackspaceAfterTheNinth",
                 Keys("123456789") + std::vector<Bytes>{kBackspace, kEnter}, kCompleted,
                 "1234567.BAN", "1234567", 1},
        NameCase{"EmptiedAgainThenEnter",
                 Keys("Q") + std::vector<Bytes>{kBackspace, kBackspace, kEnter} + Keys("R") +
                     std::vector<Bytes>{kEnter},
                 kCompleted, "R.BAN", "R", 2},
        NameCase{"EscWithAPartName", Keys("XY") + std::vector<Bytes>{kEsc}, kAborted, "", "XY", 0},
        NameCase{"EscWithAFullName", Keys("ABCDEFGH") + std::vector<Bytes>{kEsc}, kAborted, "",
                 "ABCDEFGH", 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Keys refused in every state of the name: one beep each, and nothing else happens.
TEST(NameEditingRefusals, RefusedKeysOnlyBeepWhateverTheLength) {
  // Many of these are the direct neighbours of accepted ranges in ASCII: "/" comes before "0", ";"
  // after ":", "@" before "A", "[" after "Z", "`" before "a" and "{" after "z". A range check that
  // is off by one fails here.
  const std::vector<Bytes> refused = {
      ";",
      "<",
      "=",
      ">",
      "?",
      "@",
      ".",
      "-",
      " ",
      "/",
      "[",
      "`",
      "{",
      "\x7f",
      kTab,
      "\a",
      "\x84" /* a-umlaut, upper-cased to 142 */,
      "\x82",
      "\xff",
      kF1,
      ScanKey(72),
      ScanKey('A') /* the second byte alone would be a name character */};
  // An empty, a partly filled and a full name. They are in upper case because ExpectField compares
  // them with the field as shown, after upper-casing.
  for (const Bytes& before : {Bytes(""), Bytes("K9"), Bytes("FULLNAME")}) {
    for (const Bytes& key : refused) {
      SCOPED_TRACE(testing::PrintToString(before) + " then " + testing::PrintToString(key));
      // A new run for each key, so that the single beep counted below belongs to that key and the
      // closing Esc is known to be silent.
      NameRun name;
      EXPECT_EQ(name.Prompt(Keys(before) + std::vector<Bytes>{key, kEsc}), kAborted);
      name.ExpectField(before);
      EXPECT_EQ(name.headless.SoundedTones().size(), 1u);
    }
  }
}

// All four extra keys would be accepted in a shorter name, so the 4 beeps come from the length
// alone. Enter must still take the full name afterwards.
TEST(NameEditingRefusals, AFullNameTakesNoMoreNameCharacters) {
  NameRun name;
  EXPECT_EQ(name.Prompt(Keys("FULLNAME") + Keys("Zz0:") + std::vector<Bytes>{kEnter}), kCompleted);
  EXPECT_EQ(name.run.settings.fileName, "FULLNAME.BAN");
  name.ExpectField("FULLNAME");
  EXPECT_EQ(name.headless.SoundedTones().size(), 4u);
}

}  // namespace
}  // namespace orivane
