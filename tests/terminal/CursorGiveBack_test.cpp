/*
 * Checks, one table row at a time, what is asked of a terminal about its cursor and which
 * sequences then set and restore it. A row gives the style and controls to start from and the
 * replies to take in order; the question is compared before any reply is taken, the shape and
 * colours after the last.
 */
#include "terminal/CursorGiveBack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orivane {
namespace {

constexpr auto kDcs = TerminalReply::kControlString;
constexpr auto kOsc = TerminalReply::kOperatingSystem;
constexpr auto kDa = TerminalReply::kDeviceAttributes;

const std::string kAskShape = "\x1bP$q q\x1b\\";
const std::string kAskColor = "\x1b]12;?\x07";
// Asked last: a terminal answers in order, and most answer this one even if they ignore the
// others, so its reply shows that no more answers will come.
const std::string kAskAttributes = "\x1b[c";
const std::string kOsc12 = "\x1b]12;rgb:ff/ff/ff\x07";
const std::string kOsc112 = "\x1b]112\x07";
// Stands below the strings it copies, as globals of one file are initialised in the order they are
// written.
const CursorControls kXterm{"\x1b[2 q", kOsc12, kOsc112};
const CursorControls kRxvt{"", kOsc12, ""};

struct GiveBackCase {
  const char* name;
  CursorStyleControl style;
  CursorControls controls;
  std::vector<TerminalReply> replies;
  std::string question;
  std::string shape;
  std::string runColor;
  std::string colorBack;
};

// GoogleTest finds this by the type's namespace and shows the row's name in a failure instead of
// the bytes of the struct.
void PrintTo(const GiveBackCase& c, std::ostream* out) { *out << c.name; }

class CursorGiveBackTest : public testing::TestWithParam<GiveBackCase> {};

TEST_P(CursorGiveBackTest, AsksAndGivesBackWhatTheTerminalSaid) {
  const GiveBackCase& c = GetParam();
  CursorGiveBack cursor(c.style, c.controls);
  EXPECT_EQ(cursor.Question(), c.question);
  for (const TerminalReply& reply : c.replies) {
    // Take has to return true for the device attributes and false for other replies, even for one
    // that it cannot use.
    EXPECT_EQ(cursor.Take(reply), reply.kind == kDa) << "the attributes end the answers";
  }
  EXPECT_EQ(cursor.Shape(), c.shape);
  EXPECT_EQ(cursor.RunColor(), c.runColor);
  EXPECT_EQ(cursor.ColorBack(), c.colorBack);
}

constexpr auto kDecscusr = CursorStyleControl::kDecscusr;

// A usable report replaces the shape of the controls: 1$r5 q makes it ESC [5 q instead of ESC [2
// q. A refusal (0$r), a report of another setting (0m) or one with junk leaves ESC [2 q. With the
// reports 4 and then 2, the shape stays 4.
const GiveBackCase kCases[] = {
    {"XtermUnansweredGivesBackItsSe",
     kDecscusr,
     kXterm,
     {},
     kAskShape + kAskAttributes,
     "\x1b[2 q",
     kOsc12,
     kOsc112},
    {"XtermReportsABlinkingBar",
     kDecscusr,
     kXterm,
     {{kDcs, "1$r5 q"}, {kDa, "?64;1"}},
     kAskShape + kAskAttributes,
     "\x1b[5 q",
     kOsc12,
     kOsc112},
    {"ARequestTheTerminalDoesNotKnow",
     kDecscusr,
     kXterm,
     {{kDcs, "0$r"}, {kDa, "?1;2"}},
     kAskShape + kAskAttributes,
     "\x1b[2 q",
     kOsc12,
     kOsc112},
    {"AReportOfAnotherSetting",
     kDecscusr,
     kXterm,
     {{kDcs, "1$r0m"}},
     kAskShape + kAskAttributes,
     "\x1b[2 q",
     kOsc12,
     kOsc112},
    {"AReportWithJunk",
     kDecscusr,
     kXterm,
     {{kDcs, "1$r2;\x1b q"}},
     kAskShape + kAskAttributes,
     "\x1b[2 q",
     kOsc12,
     kOsc112},
    {"OnlyTheFirstReportCounts",
     kDecscusr,
     kXterm,
     {{kDcs, "1$r4 q"}, {kDcs, "1$r2 q"}},
     kAskShape + kAskAttributes,
     "\x1b[4 q",
     kOsc12,
     kOsc112},
    {"WithoutSeTheDefault", kDecscusr, {}, {}, kAskShape + kAskAttributes, "\x1b[0 q", "", ""},
    // rxvt-unicode: no reset of the colour, so it is asked for, and set only once it is known.
    {"RxvtReportsItsColour",
     kDecscusr,
     kRxvt,
     {{kOsc, "12;rgb:1212/3434/5656"}, {kDa, "?1;2"}},
     kAskShape + kAskColor + kAskAttributes,
     "\x1b[0 q",
     kOsc12,
     "\x1b]12;rgb:1212/3434/5656\x07"},
    {"RxvtUnanswered",
     kDecscusr,
     kRxvt,
     {{kDa, "?1;2"}},
     kAskShape + kAskColor + kAskAttributes,
     "\x1b[0 q",
     "",
     ""},
    {"AnotherColourIsNotTheCursors",
     kDecscusr,
     kRxvt,
     {{kOsc, "11;rgb:0000/0000/0000"}},
     kAskShape + kAskColor + kAskAttributes,
     "\x1b[0 q",
     "",
     ""},
    {"TheQuestionEchoedIsNoColour",
     kDecscusr,
     kRxvt,
     {{kOsc, "12;?"}},
     kAskShape + kAskColor + kAskAttributes,
     "\x1b[0 q",
     "",
     ""},
    {"AColourWithJunkIsNoColour",
     kDecscusr,
     kRxvt,
     {{kOsc, "12;red\x07\x1b[2J"}},
     kAskShape + kAskColor + kAskAttributes,
     "\x1b[0 q",
     "",
     ""},
    {"LinuxConsoleIsNotAsked",
     CursorStyleControl::kLinuxConsole,
     {},
     {{kDcs, "1$r4 q"}},
     "",
     "\x1b[?0c",
     "",
     ""},
    {"NoShapesNoColoursNothingAsked", CursorStyleControl::kNone, {}, {}, "", "", "", ""},
    {"NoShapesButAColourToAskFor",
     CursorStyleControl::kNone,
     kRxvt,
     {{kDcs, "1$r4 q"}},
     kAskColor + kAskAttributes,
     "",
     "",
     ""},
};
// The row's name ends the test's name, so it has to be unique in the table and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Terminals, CursorGiveBackTest, testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
