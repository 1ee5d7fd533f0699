// The terminal's cursor as the user had it before the run, given back after it: its shape reset
// where the terminal's reset is known to bring back the configured one, else as it reported it,
// else left alone all the run; its colour changed only where it would be hard to see on black,
// and then put back as reported or reset. Test one terminal for each answer a terminal gives.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/TerminalChecks.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

using namespace std::chrono_literals;

constexpr const char* kRunColor = "rgb:aa/aa/aa";

// The cursor's look on the terminal's screen.
struct CursorLook {
  PtyCursorShape shape;
  bool blinks;
  const char* color;
};

struct GivenBackCase {
  const char* name;
  const char* term;
  PtyAnswers answers;
  const char* userCursor;  // what the shell set before the run
  CursorLook atPrompt;     // at the first question
  CursorLook back;         // after the run
  const char* lastShape;   // the last shape the run sent, where it is the point
};

void PrintTo(const GivenBackCase& c, std::ostream* out) { *out << c.name; }

class CursorGivenBack : public testing::TestWithParam<GivenBackCase> {};

// The last DECSCUSR in the run's output; empty for none.
std::string LastShapeSent(const std::string& output) {
  const std::size_t end = output.rfind(" q");
  const std::size_t start = end == std::string::npos ? end : output.rfind("\x1b[", end);
  if (start == std::string::npos) return {};
  return output.substr(start, end + 2 - start);
}

void ExpectLook(PtyScreen& screen, const CursorLook& look, const char* when) {
  EXPECT_EQ(screen.CursorShape(), look.shape) << when;
  EXPECT_EQ(screen.CursorBlinks(), look.blinks) << when;
  EXPECT_EQ(screen.CursorColor(), look.color) << when;
}

TEST_P(CursorGivenBack, AsTheTerminalHadIt) {
  const GivenBackCase& c = GetParam();
  TemporaryDirectory dir;
  PtySession session({.env = {std::string("TERM=") + c.term},
                      .workDir = dir.Path(),
                      .shownBeforeStart = c.userCursor,
                      .answers = c.answers});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  ExpectLook(session.Screen(), c.atPrompt, "at the first question");
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  ExpectLook(session.Screen(), c.back, "after the run");
  if (c.lastShape != nullptr) {
    EXPECT_EQ(LastShapeSent(session.Output()), c.lastShape);
  }
  EXPECT_TRUE(session.Screen().CursorVisible());
  EXPECT_EQ(session.UnreadInput(), 0) << "no answer left for the shell";
}

// The user's steady underline in green; a steady bar in a dark blue grey.
const std::string kUnderlineInGreen = "\x1b[4 q\x1b]12;rgb:00/ff/00\x07";
const std::string kBarInDarkGrey = "\x1b[6 q\x1b]12;rgb:12/34/56\x07";

constexpr auto kBlock = PtyCursorShape::kBlock;
constexpr auto kUnderline = PtyCursorShape::kUnderline;
constexpr auto kBar = PtyCursorShape::kBar;
constexpr const char* kGreen = "rgb:00/ff/00";

const GivenBackCase kGivenBack[] = {
    // xterm's entry has Cs and Cr: a colour can be reset where none was reported.
    {"AnswersNothing",
     "xterm-256color",
     PtyAnswers::kNothing,
     kUnderlineInGreen.c_str(),
     {kUnderline, false, kRunColor},
     {kUnderline, false, kPtyDefaultCursorColor},
     nullptr},
    {"AnswersOnlyTheAttributes",
     "xterm-256color",
     PtyAnswers::kDeviceAttributesOnly,
     kUnderlineInGreen.c_str(),
     {kUnderline, false, kRunColor},
     {kUnderline, false, kPtyDefaultCursorColor},
     nullptr},
    {"AnswersTheColourNotTheShape",
     "xterm-256color",
     PtyAnswers::kColorAndAttributes,
     kUnderlineInGreen.c_str(),
     {kUnderline, false, kGreen},
     {kUnderline, false, kGreen},
     nullptr},
    {"AnswersTheShapeNotTheColour",
     "xterm-256color",
     PtyAnswers::kShapeAndAttributes,
     kUnderlineInGreen.c_str(),
     {kBlock, true, kRunColor},
     {kUnderline, false, kPtyDefaultCursorColor},
     "\x1b[4 q"},
    {"AnswersTheShapeAndTheColour",
     "xterm-256color",
     PtyAnswers::kAll,
     kUnderlineInGreen.c_str(),
     {kBlock, true, kGreen},
     {kUnderline, false, kGreen},
     "\x1b[4 q"},
    // kitty says who it is, and its reset keeps the shape kitty.conf gives (libvterm shows its
    // reset as a blinking block).
    {"KittyAnswersAll",
     "xterm-kitty",
     PtyAnswers::kKitty,
     kUnderlineInGreen.c_str(),
     {kBlock, true, kGreen},
     {kBlock, true, kGreen},
     "\x1b[0 q"},
    // A dark cursor is made light for the run and put back; rxvt-unicode has no reset, so where
    // its colour is not reported it is left as it is.
    {"RxvtAnswersAll",
     "rxvt-unicode-256color",
     PtyAnswers::kAll,
     kBarInDarkGrey.c_str(),
     {kBlock, true, kRunColor},
     {kBar, false, "rgb:12/34/56"},
     "\x1b[6 q"},
    {"RxvtAnswersOnlyTheAttributes",
     "rxvt-unicode-256color",
     PtyAnswers::kDeviceAttributesOnly,
     kBarInDarkGrey.c_str(),
     {kBar, false, "rgb:12/34/56"},
     {kBar, false, "rgb:12/34/56"},
     nullptr},
};
INSTANTIATE_TEST_SUITE_P(Terminals, CursorGivenBack, testing::ValuesIn(kGivenBack),
                         [](const auto& instance) { return std::string(instance.param.name); });

// However the run ends, the rows below what the screen shows are the terminal's own again: its
// cursor, drawn in its own colours, shows there.
struct EndingCase {
  const char* name;
  bool (*drive)(PtySession& session);
  int lowestShown;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class PromptRows : public testing::TestWithParam<EndingCase> {};

TEST_P(PromptRows, AreInTheTerminalsOwnColours) {
  TemporaryDirectory dir;
  PtySession session({.rows = 30, .workDir = dir.Path(), .answers = PtyAnswers::kAll});
  ASSERT_TRUE(GetParam().drive(session)) << session.Output();
  ASSERT_TRUE(session.WaitForExit());
  PtyScreen& screen = session.Screen();
  EXPECT_NE(screen.Colors(GetParam().lowestShown, 80).background, -1) << "the screen stays";
  for (int row = GetParam().lowestShown + 1; row <= 30; ++row) {
    EXPECT_EQ(screen.Colors(row, 1), (PtyCellColors{-1, -1, false, false})) << "row " << row;
    EXPECT_EQ(screen.Colors(row, 80), (PtyCellColors{-1, -1, false, false})) << "row " << row;
  }
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_GT(screen.CursorRow(), GetParam().lowestShown);
}

const EndingCase kEndings[] = {
    {"Esc",
     [](PtySession& session) {
       if (!AtFirstKeyWait(session)) return false;
       session.Send("\x1b");
       return true;
     },
     12},
    {"CtrlC",
     [](PtySession& session) {
       if (!AtFirstKeyWait(session)) return false;
       session.Send("\x03x");  // the break is acted on at the next write
       return true;
     },
     4},
    {"Finished",
     [](PtySession& session) {
       if (!AtPrintQuestion(session, "X")) return false;
       session.Send("N");
       return true;
     },
     12},
};
INSTANTIATE_TEST_SUITE_P(Endings, PromptRows, testing::ValuesIn(kEndings),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A terminal that answers nothing is waited for a moment: what is typed meanwhile is the run's.
TEST(CursorQuestion, KeysTypedWhileTheTerminalIsAskedAreKept) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .answers = PtyAnswers::kNothing});
  ASSERT_TRUE(session.WaitForRawMode());
  session.Send("\r1A\r");
  EXPECT_TRUE(session.WaitForText(7, 2, "Begin typing your banner"));
}

// Answers that come after the wait, split by a pause longer than a key's, are still answers: no
// key of them reaches the fill prompt (ESC P would be Alt+P, and "1$r4 q" keys), and the shape
// they report is the one given back.
TEST(CursorQuestion, AnswersLateAndSplitAreTakenNotTyped) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .answers = PtyAnswers::kNothing});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\x1bP1$r");
  ASSERT_FALSE(session.WaitForExit(60ms));
  session.Send("4 q\x1b\\\x1b[?64;1c");
  ASSERT_FALSE(session.WaitForExit(60ms));
  EXPECT_EQ(session.Screen().Text(4, 34, 12), std::string(12, ' ')) << "nothing was taken";
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().CursorShape(), PtyCursorShape::kUnderline);
  EXPECT_FALSE(session.Screen().CursorBlinks());
}

}  // namespace
}  // namespace orivane::support
