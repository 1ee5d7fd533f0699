// The terminal's cursor as the user had it before the run, given back after it: its shape as the
// terminal reports it (or as its entry says), its colour reset or put back as it was; during the
// run a colour that shows on the screen. Test terminals that answer the questions, that answer
// only the device attributes, and that answer nothing.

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

constexpr const char* kRunColor = "rgb:ff/ff/ff";

struct GivenBackCase {
  const char* name;
  const char* term;
  PtyAnswers answers;
  const char* userCursor;  // what the shell set before the run
  const char* colorAtPrompt;
  PtyCursorShape shapeBack;
  bool blinksBack;
  const char* colorBack;
};

void PrintTo(const GivenBackCase& c, std::ostream* out) { *out << c.name; }

class CursorGivenBack : public testing::TestWithParam<GivenBackCase> {};

TEST_P(CursorGivenBack, AsTheTerminalHadIt) {
  const GivenBackCase& c = GetParam();
  TemporaryDirectory dir;
  PtySession session({.env = {std::string("TERM=") + c.term},
                      .workDir = dir.Path(),
                      .shownBeforeStart = c.userCursor,
                      .answers = c.answers});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  EXPECT_EQ(session.Screen().CursorColor(), c.colorAtPrompt);
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().CursorShape(), c.shapeBack);
  EXPECT_EQ(session.Screen().CursorBlinks(), c.blinksBack);
  EXPECT_EQ(session.Screen().CursorColor(), c.colorBack);
  EXPECT_TRUE(session.Screen().CursorVisible());
  EXPECT_EQ(session.UnreadInput(), 0) << "no answer left for the shell";
}

const std::string kSteadyUnderline = "\x1b[4 q";
const std::string kSteadyBarInGrey = "\x1b[6 q\x1b]12;rgb:12/34/56\x07";

const GivenBackCase kGivenBack[] = {
    // xterm's entry has Se (a steady block), Cs and Cr.
    {"XtermThatAnswers", "xterm-256color", PtyAnswers::kAll, kSteadyUnderline.c_str(), kRunColor,
     PtyCursorShape::kUnderline, false, kPtyDefaultCursorColor},
    {"XtermThatAnswersOnlyTheAttributes", "xterm-256color", PtyAnswers::kDeviceAttributesOnly,
     kSteadyUnderline.c_str(), kRunColor, PtyCursorShape::kBlock, false, kPtyDefaultCursorColor},
    {"XtermThatAnswersNothing", "xterm-256color", PtyAnswers::kNothing, kSteadyUnderline.c_str(),
     kRunColor, PtyCursorShape::kBlock, false, kPtyDefaultCursorColor},
    // rxvt-unicode's entry has neither Se nor a colour reset: its colour is asked for first.
    {"RxvtThatAnswers", "rxvt-unicode-256color", PtyAnswers::kAll, kSteadyBarInGrey.c_str(),
     kRunColor, PtyCursorShape::kBar, false, "rgb:12/34/56"},
    {"RxvtThatAnswersOnlyTheAttributes", "rxvt-unicode-256color", PtyAnswers::kDeviceAttributesOnly,
     kSteadyBarInGrey.c_str(), "rgb:12/34/56", PtyCursorShape::kBlock, true, "rgb:12/34/56"},
};
INSTANTIATE_TEST_SUITE_P(Terminals, CursorGivenBack, testing::ValuesIn(kGivenBack),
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
