// How the run looks on different terminal types: the PC's exact colours where the terminal takes
// 24-bit colour, and the cursor's shape where the terminal takes DECSCUSR although its entry does
// not say so.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/TerminalChecks.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

// The expected 24-bit values of the palette numbers the samples below use: 0 black, 1 blue, 4 red,
// 7 light grey and 15 white. They are compared only in the cases marked exact.
constexpr PtyRgb kBlack{0, 0, 0};
constexpr PtyRgb kBlue{0, 0, 170};
constexpr PtyRgb kRed{170, 0, 0};
constexpr PtyRgb kLightGrey{170, 170, 170};
constexpr PtyRgb kWhite{255, 255, 255};

struct ColorCase {
  const char* name;
  std::vector<std::string> env;
  bool exact;  // the VGA palette's values; otherwise the terminal's palette numbers
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColorCase. A failure then shows the case's name, not a dump of its members.
void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }

class Colours : public testing::TestWithParam<ColorCase> {};

// ESC at the first prompt aborts the run, which puts the red ending on the screen beside the title
// and the question. The samples are read after the exit, from what the run left there.
TEST_P(Colours, AreThePcsOwnWhereTheTerminalTakesTwentyFourBits) {
  TemporaryDirectory dir;
  PtySession session({.env = GetParam().env, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  PtyScreen& screen = session.Screen();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForText(12, 1, " Operator Aborted! "));
  ASSERT_TRUE(session.WaitForExit());
  struct Sample {
    int row;
    int column;
    int foreground;
    int background;
    PtyRgb foregroundRgb;
    PtyRgb backgroundRgb;
  };
  // Rows and columns count from 1. " Operator Aborted! " starts at column 1 of row 12 with a
  // blank, so {12, 2} is its O: 15 on 4, or 255,255,255 on 170,0,0 where exact.
  const Sample samples[] = {
      {1, 2, 15, 1, kWhite, kBlue},       // the title bar
      {3, 4, 7, 0, kLightGrey, kBlack},   // the question
      {3, 67, 15, 0, kWhite, kBlack},     // ENTER in it
      {12, 2, 15, 4, kWhite, kRed},       // the ending
      {4, 80, 7, 0, kLightGrey, kBlack},  // the cleared screen
  };
  for (const Sample& s : samples) {
    const std::string where = std::to_string(s.row) + "," + std::to_string(s.column);
    if (GetParam().exact) {
      EXPECT_EQ(screen.Rgb(s.row, s.column), (PtyCellRgb{s.foregroundRgb, s.backgroundRgb}))
          << where;
      // White has to come from its own 24-bit value, without bold as a second way to brighten it.
      EXPECT_FALSE(screen.Colors(s.row, s.column).bold) << where;
    } else {
      // Without 24-bit support the cell must hold no exact colour at all, only the palette numbers
      // checked next.
      EXPECT_EQ(screen.Rgb(s.row, s.column), PtyCellRgb{}) << where;
      EXPECT_EQ(screen.Colors(s.row, s.column).foreground, s.foreground) << where;
      EXPECT_EQ(screen.Colors(s.row, s.column).background, s.background) << where;
    }
  }
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Colours,
    testing::Values(ColorCase{"ColortermTruecolor", {"COLORTERM=truecolor"}, true},
                    ColorCase{"Colorterm24bit", {"COLORTERM=24bit"}, true},
                    // kitty's entry says Tc.
                    ColorCase{"KittyEntry", {"TERM=xterm-kitty"}, true},
                    ColorCase{"TwoHundredFiftySix", {"TERM=xterm-256color"}, false},
                    ColorCase{"Eight", {"TERM=xterm"}, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct CursorCase {
  const char* term;
  bool shapes;  // DECSCUSR is sent
};

void PrintTo(const CursorCase& c, std::ostream* out) { *out << "TERM=" << c.term; }

class CursorShapes : public testing::TestWithParam<CursorCase> {};

// The fill prompt's cursor is a block, the text line's an underline; the terminal's own shape
// comes back at the end.
TEST_P(CursorShapes, FollowThePromptsWhereTheTerminalTakesDecscusr) {
  TemporaryDirectory dir;
  PtySession session({.env = {std::string("TERM=") + GetParam().term}, .workDir = dir.Path()});
  PtyScreen& screen = session.Screen();
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  // Searched before any further key is sent, so a match can only come from the start or the fill
  // prompt. The result is judged further down, where the case is known.
  const std::size_t block = session.Output().find("\x1b[1 q");
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText(5, 3, "Enter the banner scale"));
  session.Send("1");
  ASSERT_TRUE(session.WaitForText(6, 16, "Enter Filename for Banner File:"));
  session.Send("a\r");
  ASSERT_TRUE(session.WaitForText(7, 2, "Begin typing your banner"));
  // The prompt's text can show before the cursor is in place. Waiting for row 9 and a visible
  // cursor makes the shape read next the text entry's.
  ASSERT_TRUE(session.WaitUntil([&] { return screen.CursorRow() == 9 && screen.CursorVisible(); }));
  if (GetParam().shapes) {
    EXPECT_NE(block, std::string::npos) << "a block at the fill prompt";
    EXPECT_EQ(screen.CursorShape(), PtyCursorShape::kUnderline);
    EXPECT_TRUE(screen.CursorBlinks());
  } else {
    // Every DECSCUSR sequence ends in a blank and q whatever its number, so this rules out all
    // shapes, not just the block.
    EXPECT_EQ(session.Output().find(" q"), std::string::npos) << "no DECSCUSR at all";
  }
  // The fill prompt has already sent the same sequence the ending sends, so only output from here
  // on may count as the shape's return.
  const std::size_t before = session.Output().size();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  const std::string ending = session.Output().substr(before);
  EXPECT_EQ(ending.find("\x1b[1 q") != std::string::npos, GetParam().shapes)
      << "the shape the terminal reported (libvterm's blinking block) back";
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Terminals, CursorShapes,
                         testing::Values(CursorCase{"xterm-kitty", true},
                                         CursorCase{"rxvt-unicode", true},
                                         CursorCase{"rxvt-unicode-256color", true},
                                         CursorCase{"xterm-256color", true},
                                         CursorCase{"screen", false}),
                         [](const auto& instance) {
                           std::string name = instance.param.term;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names: "rxvt-unicode-256color" becomes "rxvtunicode256color".
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace orivane::support
