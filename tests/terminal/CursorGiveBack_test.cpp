/*
 * Plays the terminal's side of a conversation with CursorGiveBack: the question it sends, the
 * replies it takes, then what it writes to change the cursor's colour and to put shape and colour
 * back. Each row of kCases is one such conversation, and one parameterized test runs them all in
 * that order, because ColorBack depends on the calls made before it. Two plain tests check
 * ContrastAgainstBlack and TerminalFromEnvironment on their own.
 */
#include "terminal/CursorGiveBack.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orivane {
namespace {

constexpr auto kDcs = TerminalReply::kControlString;
constexpr auto kOsc = TerminalReply::kOperatingSystem;
constexpr auto kDa = TerminalReply::kDeviceAttributes;

// A DECRQSS request: DCS, `$q`, the characters that end the cursor style sequence (a space and
// `q`), then ST.
const std::string kAskShape = "\x1bP$q q\x1b\\";
// XTVERSION, which asks the terminal for its name and version; the answer is a control string that
// begins with `>|`.
const std::string kAskVersion = "\x1b[>0q";
const std::string kAskColor = "\x1b]12;?\x07";
// The primary device attributes are asked for last. Terminals answer in the order of the
// questions, so this answer shows that no other is still to come.
const std::string kAskAttributes = "\x1b[c";
const std::string kAskAll = kAskShape + kAskVersion + kAskColor + kAskAttributes;
const std::string kGrey = "\x1b]12;rgb:aa/aa/aa\x07";
// OSC 112 sets the cursor colour back to the terminal's own default, without anyone having to know
// which colour that is.
const std::string kOsc112 = "\x1b]112\x07";
const CursorControls kXterm{kGrey, kOsc112};
// The empty second member stands for a terminal without a reset, so only a colour it has reported
// can be given back.
const CursorControls kRxvt{kGrey, ""};
// No value at all, which is not the same as the empty string that the CursorStyleControl::kNone
// rows expect.
const std::optional<std::string> kLeftAlone;

// Replies are written as the decoder hands them over, without their introducer and terminator.
const TerminalReply kBlack{kOsc, "12;rgb:0000/0000/0000"};
const TerminalReply kGreen{kOsc, "12;rgb:0000/ffff/0000"};
// In a DECRQSS answer `1$r` means that the request was understood, and the setting follows: style
// 4, a steady underline.
const TerminalReply kUnderline{kDcs, "1$r4 q"};
const TerminalReply kAttributes{kDa, "?64;1"};

struct GiveBackCase {
  const char* name;
  CursorStyleControl style;
  CursorControls controls;
  KnownTerminal fromEnvironment;
  std::vector<TerminalReply> replies;
  std::string question;
  // What ShapeBack returns. Under kDecscusr a report `1$r4 q` comes back as `\x1b[4 q`. Kitty gets
  // `\x1b[0 q` even when it has reported a shape, and without a usable report or a terminal known
  // for that reset the value is kLeftAlone.
  std::optional<std::string> shape;
  // What ChangeColor returns. It is empty when the reported colour already shows against black,
  // such as aaaaaa with a contrast of 9.04, and when the colour is unknown and there is no reset.
  // Reported 00/00/80, with 1.31, is changed to kGrey, and so is a colour given by name.
  std::string runColor;
  // What ColorBack returns after ChangeColor: the reported colour in the terminal's own spelling
  // if there was one, else the reset, and nothing if the colour was not changed.
  std::string colorBack;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const GiveBackCase& c, std::ostream* out) { *out << c.name; }

class CursorGiveBackTest : public testing::TestWithParam<GiveBackCase> {};

TEST_P(CursorGiveBackTest, AsksAndGivesBackWhatTheTerminalSaid) {
  const GiveBackCase& c = GetParam();
  CursorGiveBack cursor(c.style, c.controls, c.fromEnvironment);
  EXPECT_EQ(cursor.Question(), c.question);
  for (const TerminalReply& reply : c.replies) {
    // Take returns true for the attributes alone. Replies may still follow or the attributes may
    // never come, so what has been taken must be usable at any point.
    EXPECT_EQ(cursor.Take(reply), reply.kind == kDa) << "the attributes end the answers";
  }
  EXPECT_EQ(cursor.ShapeBack(), c.shape);
  EXPECT_EQ(cursor.ColorBack(), "") << "nothing to give back before the colour is changed";
  // This call changes the object's state: the same ColorBack that was empty one line above now has
  // to undo the change.
  EXPECT_EQ(cursor.ChangeColor(), c.runColor);
  EXPECT_EQ(cursor.ColorBack(), c.colorBack);
}

constexpr auto kDecscusr = CursorStyleControl::kDecscusr;
constexpr auto kUnknown = KnownTerminal::kUnknown;

const GiveBackCase kCases[] = {
    // One row for each answer a terminal gives.
    {"AnswersNothing", kDecscusr, kXterm, kUnknown, {}, kAskAll, kLeftAlone, kGrey, kOsc112},
    {"AnswersOnlyTheAttributes",
     kDecscusr,
     kXterm,
     kUnknown,
     {kAttributes},
     kAskAll,
     kLeftAlone,
     kGrey,
     kOsc112},
    {"AnswersTheColourNotTheShape",
     kDecscusr,
     kXterm,
     kUnknown,
     {kBlack, kAttributes},
     kAskAll,
     kLeftAlone,
     kGrey,
     "\x1b]12;rgb:0000/0000/0000\x07"},
    {"AnswersTheShapeNotTheColour",
     kDecscusr,
     kXterm,
     kUnknown,
     {kUnderline, kAttributes},
     kAskAll,
     "\x1b[4 q",
     kGrey,
     kOsc112},
    {"AnswersTheShapeAndAColourThatShows",
     kDecscusr,
     kXterm,
     kUnknown,
     {kUnderline, kGreen, kAttributes},
     kAskAll,
     "\x1b[4 q",
     "",
     ""},
    {"KittyNamesItselfAndIsReset",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kDcs, "1$r1 q"}, {kDcs, ">|kitty(0.26.5)"}, kGreen, kAttributes},
     kAskAll,
     "\x1b[0 q",
     "",
     ""},
    // What else a reply can be.
    {"ARequestTheTerminalDoesNotKnow",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kDcs, "0$r"}, kAttributes},
     kAskAll,
     kLeftAlone,
     kGrey,
     kOsc112},
    {"AReportOfAnotherSetting",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kDcs, "1$r0m"}},
     kAskAll,
     kLeftAlone,
     kGrey,
     kOsc112},
    {"AReportWithJunk",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kDcs, "1$r2;\x1b q"}},
     kAskAll,
     kLeftAlone,
     kGrey,
     kOsc112},
    {"OnlyTheFirstReportCounts",
     kDecscusr,
     kXterm,
     kUnknown,
     {kUnderline, {kDcs, "1$r2 q"}, kGreen, kBlack},
     kAskAll,
     "\x1b[4 q",
     "",
     ""},
    {"AGreyCursorIsLeftAlone",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kOsc, "12;#aaaaaa"}},
     kAskAll,
     kLeftAlone,
     "",
     ""},
    {"ADarkBlueCursorIsChanged",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kOsc, "12;rgb:00/00/80"}},
     kAskAll,
     kLeftAlone,
     kGrey,
     "\x1b]12;rgb:00/00/80\x07"},
    {"AColourByNameIsGivenBackAsNamed",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kOsc, "12;green"}},
     kAskAll,
     kLeftAlone,
     kGrey,
     "\x1b]12;green\x07"},
    {"AnotherColourIsNotTheCursors",
     kDecscusr,
     kRxvt,
     kUnknown,
     {{kOsc, "11;rgb:0000/0000/0000"}},
     kAskAll,
     kLeftAlone,
     "",
     ""},
    {"TheQuestionEchoedIsNoColour",
     kDecscusr,
     kRxvt,
     kUnknown,
     {{kOsc, "12;?"}},
     kAskAll,
     kLeftAlone,
     "",
     ""},
    {"AColourWithJunkIsNoColour",
     kDecscusr,
     kRxvt,
     kUnknown,
     {{kOsc, "12;red\x07\x1b[2J"}},
     kAskAll,
     kLeftAlone,
     "",
     ""},
    // rxvt-unicode has no reset: its colour is changed only once it is known.
    {"RxvtReportsItsColour",
     kDecscusr,
     kRxvt,
     kUnknown,
     {{kOsc, "12;rgb:1212/3434/5656"}, kAttributes},
     kAskAll,
     kLeftAlone,
     kGrey,
     "\x1b]12;rgb:1212/3434/5656\x07"},
    {"RxvtAnswersOnlyTheAttributes",
     kDecscusr,
     kRxvt,
     kUnknown,
     {kAttributes},
     kAskAll,
     kLeftAlone,
     "",
     ""},
    // A terminal known by its own variables, or by the name it gives, which wins.
    {"KonsoleByItsVariable",
     kDecscusr,
     kXterm,
     KnownTerminal::kKonsole,
     {kAttributes},
     kAskAll,
     "\x1b[0 q",
     kGrey,
     kOsc112},
    {"KittyByItsVariableReportingAShape",
     kDecscusr,
     kXterm,
     KnownTerminal::kKitty,
     {kUnderline},
     kAskAll,
     "\x1b[0 q",
     kGrey,
     kOsc112},
    {"TmuxDrawsItsOwnDefault",
     kDecscusr,
     kXterm,
     KnownTerminal::kTmux,
     {kUnderline, {kDcs, ">|tmux 3.3a"}},
     kAskAll,
     "\x1b[4 q",
     kGrey,
     kOsc112},
    {"XtermStartedFromKittyNamesItself",
     kDecscusr,
     kXterm,
     KnownTerminal::kKitty,
     {{kDcs, ">|XTerm(379)"}, kAttributes},
     kAskAll,
     kLeftAlone,
     kGrey,
     kOsc112},
    {"KonsoleNamesItself",
     kDecscusr,
     kXterm,
     kUnknown,
     {{kDcs, ">|Konsole 23.08.5"}},
     kAskAll,
     "\x1b[0 q",
     kGrey,
     kOsc112},
    // Terminals that cannot be asked.
    {"LinuxConsoleIsNotAsked",
     CursorStyleControl::kLinuxConsole,
     {},
     kUnknown,
     {kUnderline},
     "",
     "\x1b[?0c",
     "",
     ""},
    {"NoShapesNoColoursNothingAsked", CursorStyleControl::kNone, {}, kUnknown, {}, "", "", "", ""},
    {"NoShapesButAColourToAskFor",
     CursorStyleControl::kNone,
     kRxvt,
     kUnknown,
     {kUnderline, kBlack},
     kAskColor + kAskAttributes,
     "",
     kGrey,
     "\x1b]12;rgb:0000/0000/0000\x07"},
};
// GoogleTest takes the case's name into the test's name, so it has to be unique in the table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Terminals, CursorGiveBackTest, testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The WCAG ratio against black is (L + 0.05) / 0.05, with L the relative luminance. White has L =
// 1, so 1.05 / 0.05 = 21, and full green has L = 0.7152, which gives 15.3.
TEST(CursorContrast, AgainstBlackAsWcagReckonsIt) {
  const struct {
    const char* color;
    // No value where the text cannot be reckoned: a colour name, a missing component, a digit that
    // is not hexadecimal, or a wrong number of digits. Components are scaled by their length, so
    // `f`, `ff` and `ffff` are all full intensity.
    std::optional<double> contrast;
  } cases[] = {
      {"rgb:0000/0000/0000", 1.0},
      {"rgb:ffff/ffff/ffff", 21.0},
      {"rgb:f/f/f", 21.0},
      {"#ffffff", 21.0},
      {"#fff", 21.0},
      {"#000000000", 1.0},
      {"rgb:aa/aa/aa", 9.04},
      {"rgb:0000/ffff/0000", 15.3},
      {"rgb:00/00/80", 1.31},
      {"rgb:55/55/55", 2.82},
      {"green", std::nullopt},
      {"rgb:00/00", std::nullopt},
      {"rgb:00/00/0g", std::nullopt},
      {"#12345", std::nullopt},
      {"rgb:12345/0/0", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> contrast = ContrastAgainstBlack(c.color);
    // Stops the test here on a mismatch, since the comparison below reads both values.
    ASSERT_EQ(contrast.has_value(), c.contrast.has_value()) << c.color;
    if (contrast) {
      // The table's values are rounded, hence the tolerance.
      EXPECT_NEAR(*contrast, *c.contrast, 0.05) << c.color;
    }
  }
}

// The innermost terminal's variable names it: a multiplexer's is set inside the emulator's.
TEST(CursorTerminal, IsNamedByItsOwnVariables) {
  // By the results below, the arguments belong to kitty, Konsole, tmux and screen, in this order.
  EXPECT_EQ(TerminalFromEnvironment(nullptr, nullptr, nullptr, nullptr), KnownTerminal::kUnknown);
  // A variable that is set but empty counts as not set.
  EXPECT_EQ(TerminalFromEnvironment("", "", "", ""), KnownTerminal::kUnknown);
  EXPECT_EQ(TerminalFromEnvironment("1", nullptr, nullptr, nullptr), KnownTerminal::kKitty);
  EXPECT_EQ(TerminalFromEnvironment(nullptr, "230805", nullptr, nullptr), KnownTerminal::kKonsole);
  EXPECT_EQ(TerminalFromEnvironment("1", nullptr, "/tmp/tmux-1000/default,9,0", nullptr),
            KnownTerminal::kTmux);
  EXPECT_EQ(TerminalFromEnvironment(nullptr, "230805", nullptr, "12.pts-1.host"),
            KnownTerminal::kScreen);
}

}  // namespace
}  // namespace orivane
