// The painter judged by its effect: its frames are replayed through libvterm and the cells,
// colours and cursor there must be those of the screen model.

#include "terminal/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/PtyScreen.h"

namespace orivane {
namespace {

using support::PtyCellColors;
using support::PtyCellRgb;
using support::PtyCursorShape;
using support::PtyRgb;
using support::PtyScreen;

// The same shape goes to each painter and to each screen's starting cursor, so a new model and a
// new painter begin in agreement about the cursor.
constexpr CursorShape kFoundShape{6, 7};

// The VGA text palette, PC colours 0-15.
constexpr PtyRgb kVga[16] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},    // black blue green cyan
    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},  // red magenta brown grey
    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},   // and the bright ones
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},  // ... yellow white
};

// How the terminal takes colours: 16 of them (SGR 90-97), 8 with bright as bold, or 24-bit.
enum class ColorMode { kSixteen, kEightAndBold, kTrueColor };

// The modes map to two flags: kSixteen gives sixteenColors alone, kEightAndBold gives neither,
// kTrueColor gives both. Traits not set here keep their defaults, so a test that needs another one
// sets it on the result, as WindowTraits does.
TerminalTraits Traits(ColorMode mode) {
  TerminalTraits traits;
  traits.sixteenColors = mode != ColorMode::kEightAndBold;
  traits.trueColor = mode == ColorMode::kTrueColor;
  return traits;
}

// What the emulator shows for a PC colour pair: palette numbers, or with 24-bit colour the exact
// VGA values.
struct Look {
  // In palette modes this carries the whole answer. With 24-bit colour both numbers are expected
  // to be -2, and only bold and blink still say something here.
  PtyCellColors colors;
  PtyCellRgb rgb;
  // Comparing member by member means a cell with the right colours but a stray bold or blink still
  // counts as different.
  bool operator==(const Look&) const = default;
};

// Foreground and background index kVga directly, so they must be 0 to 15, and blink travels
// separately. Foreground 12 on 1 without blink becomes {12, 1, bold, no blink} in kEightAndBold,
// the same without bold in kSixteen, and (255,85,85) on (0,0,170) in kTrueColor.
Look Expected(int foreground, int background, bool blink, ColorMode mode) {
  if (mode == ColorMode::kTrueColor) {
    return {{-2, -2, false, blink}, {kVga[foreground], kVga[background]}};
  }
  // Even where bright is sent as bold, the expected number stays 8 to 15 and is not reduced to 0
  // to 7; the bold flag comes on top of it.
  return {{foreground, background, mode == ColorMode::kEightAndBold && foreground >= 8, blink}, {}};
}

Look Shown(const PtyScreen& terminal, int row, int column) {
  return {terminal.Colors(row, column), terminal.Rgb(row, column)};
}

// The RGB part is printed just when there is one, so a palette cell reads "12 on 1 bold" and a
// 24-bit one "-2(255,85,85) on -2(0,0,170)".
std::string Describe(const Look& look) {
  auto rgb = [](const std::optional<PtyRgb>& c) {
    return c ? "(" + std::to_string(c->red) + "," + std::to_string(c->green) + "," +
                   std::to_string(c->blue) + ")"
             : std::string();
  };
  return std::to_string(look.colors.foreground) + rgb(look.rgb.foreground) + " on " +
         std::to_string(look.colors.background) + rgb(look.rgb.background) +
         (look.colors.bold ? " bold" : "") + (look.colors.blink ? " blink" : "");
}

// Every shown cell of the emulator against the model; stops at the first few differences.
void ExpectShows(const PtyScreen& terminal, const Screen& screen, ColorMode mode,
                 int rows = Screen::kRows) {
  // ADD_FAILURE does not end the function, so both loops test this count themselves; otherwise one
  // shifted row could bury the cause under hundreds of messages. Passing fewer rows keeps the
  // check inside a terminal that has no row 25.
  int differences = 0;
  for (int row = 1; row <= rows && differences < 5; ++row) {
    for (int column = 1; column <= Screen::kColumns && differences < 5; ++column) {
      const Cell& cell = screen.At(row, column);
      // A cell holding byte 0 looks the same as a blank, so the emulator is expected to hold a
      // space there.
      const int byte = cell.byte == 0 ? ' ' : cell.byte;
      const Look expected = Expected(cell.foreground, cell.background, cell.blink, mode);
      const Look shown = Shown(terminal, row, column);
      if (terminal.Cp437(row, column) != byte || shown != expected) {
        ++differences;
        ADD_FAILURE() << "row " << row << " column " << column << ": byte "
                      << terminal.Cp437(row, column) << " wanted " << byte << ", colours "
                      << Describe(shown) << " wanted " << Describe(expected);
      }
    }
  }
}

// The result becomes part of a GoogleTest case name, so it must be unique for each mode and hold
// only letters, digits or underscores.
std::string ModeName(ColorMode mode) {
  switch (mode) {
    case ColorMode::kSixteen:
      return "Sixteen";
    case ColorMode::kEightAndBold:
      return "EightAndBold";
    case ColorMode::kTrueColor:
      return "TrueColor";
  }
  // Reached only by a value that is no enumerator. Leaving out a default case lets compilers warn
  // when a new mode has no name here.
  return "";
}

class PainterTest : public testing::TestWithParam<ColorMode> {
 protected:
  // The start sequence has to reach the terminal before the first frame. terminal_ can be fed here
  // because its default initializer has run by the time the constructor body does.
  PainterTest() : painter_(Traits(GetParam()), kFoundShape) {
    terminal_.Feed(Painter::StartSequence());
  }
  // A frame holds the difference from what the painter has already sent, so each one must be fed
  // to the terminal, once and in order. A dropped frame would leave the painter believing in cells
  // the terminal never got.
  void Paint() { terminal_.Feed(painter_.Frame(screen_)); }

  Screen screen_{CursorState{1, 1, kFoundShape, true}};
  Painter painter_;
  PtyScreen terminal_{25, 80};
};

// Writing one of these would make the screen act rather than store the byte in a cell, so tests
// that fill cells put something else in their place.
bool HasAnAction(int byte) {
  return byte == 7 || byte == 9 || (byte >= 10 && byte <= 13) || (byte >= 28 && byte <= 31);
}

// All bytes that can stand in a cell, in all colour pairs, blinking and not.
TEST_P(PainterTest, ShowsEveryByteInEveryColour) {
  for (int i = 0; i < 25 * 80 - 1; ++i) {
    const int byte = HasAnAction(i % 256) ? 'x' : i % 256;
    const int pair = (i * 7) % 128;
    screen_.SetColors(pair % 16 + (i / 128 % 2) * 16, pair / 16, 0);
    screen_.WriteBytes(Bytes(1, static_cast<char>(byte)));
  }
  Paint();
  ExpectShows(terminal_, screen_, GetParam());
}

TEST_P(PainterTest, FramesFollowEveryChange) {
  std::mt19937 random(7);
  Paint();
  for (int step = 0; step < 300; ++step) {
    screen_.SetColors(static_cast<int>(random() % 32), static_cast<int>(random() % 8), 0);
    screen_.MoveCursor(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
    Bytes text;
    for (int n = static_cast<int>(random() % 12); n > 0; --n) {
      text += static_cast<char>(32 + random() % 224);
    }
    screen_.WriteBytes(text);
    if (step % 50 == 0) screen_.ClearScreen();
    if (step % 3 == 0) {
      Paint();
      ExpectShows(terminal_, screen_, GetParam());
      if (HasFailure()) return;
    }
  }
}

TEST_P(PainterTest, AnUnchangedScreenNeedsNoFrame) {
  screen_.SetColors(15, 1, 0);
  screen_.WriteBytes("title");
  Paint();
  EXPECT_EQ(painter_.Frame(screen_), "");
}

TEST_P(PainterTest, LastColumnOfTheLastRowNeverScrolls) {
  screen_.SetColors(15, 1, 0);
  screen_.WriteBytes("top");
  // Printing in the bottom right cell is what can make a terminal wrap and scroll. A scroll would
  // push row 1 out, which is why "top" stands there as the witness.
  screen_.MoveCursor(25, 80);
  screen_.WriteBytes("Z");
  screen_.MoveCursor(24, 80);
  screen_.WriteBytes("Y");
  Paint();
  ExpectShows(terminal_, screen_, GetParam());
  EXPECT_EQ(terminal_.Text(1, 1, 3), "top");
}

TEST_P(PainterTest, EightyByTwentyFourLeavesRowTwentyFiveOut) {
  // The fixture's terminal has 25 rows, so this test needs a terminal of its own, with its own
  // start sequence.
  PtyScreen small(24, 80);
  small.Feed(Painter::StartSequence());
  painter_.SetWindowSize(24, 80);
  screen_.MoveCursor(24, 1);
  screen_.WriteBytes("row 24");
  screen_.MoveCursor(25, 1);
  screen_.SetColors(15, 4, 0);
  screen_.WriteBytes("row 25");
  // The model's cursor is left on a row the window lacks, to show that the painter holds it at row
  // 24.
  screen_.MoveCursor(25, 10);
  small.Feed(painter_.Frame(screen_));
  ExpectShows(small, screen_, GetParam(), 24);
  EXPECT_EQ(small.CursorRow(), 24) << "the cursor stays on the window";
}

TEST_P(PainterTest, SmallWindowGetsAMessageAndAFullRepaintOnceLargeEnough) {
  PtyScreen terminal(20, 60);
  painter_.SetWindowSize(20, 60);
  screen_.SetColors(15, 1, 0);
  screen_.WriteBytes(" ORIVANE");
  terminal.Feed(painter_.Frame(screen_));
  EXPECT_TRUE(terminal.Contains("at least 80 columns and 24 rows"));
  EXPECT_EQ(painter_.Frame(screen_), "") << "the message is shown once";
  // The terminal takes its new size before the frame made for that size is fed. The message now
  // covers cells the model has not touched since, so a frame of changes alone would leave parts of
  // it standing.
  terminal.Resize(25, 80);
  painter_.SetWindowSize(25, 80);
  terminal.Feed(painter_.Frame(screen_));
  ExpectShows(terminal, screen_, GetParam());
}

TEST_P(PainterTest, RepaintsEverythingAfterInvalidate) {
  screen_.SetColors(14, 3, 0);
  screen_.WriteBytes("kept");
  Paint();
  // The wipe happens behind the painter's back and the model does not change, so without
  // Invalidate the next frame would be empty and the terminal would stay blank.
  terminal_.Wipe();
  painter_.Invalidate();
  Paint();
  ExpectShows(terminal_, screen_, GetParam());
}

// What a command wrote stays until the program writes those cells again, even with what they
// held before; the command's colours and cursor are not trusted either.
TEST_P(PainterTest, AfterACommandOnlyCellsWrittenAgainAreSent) {
  screen_.SetColors(15, 0, 0);
  screen_.MoveCursor(5, 5);
  screen_.WriteBytes("before the command");
  screen_.MoveCursor(12, 1);
  screen_.WriteBytes("Finished! ");
  Paint();
  terminal_.Feed("\x1b[31;42m\x1b[5;5Hcommand output\x1b[12;1Hcommand row 12");
  // The revision draws the line between old and new: cells written up to now are left to the
  // command, and later writes are sent even if they repeat the same text, as the next "Finished! "
  // does.
  painter_.CommandWroteOver(screen_.Revision());
  screen_.MoveCursor(12, 1);
  screen_.WriteBytes("Finished! ");
  Paint();
  // The command's 14 characters cover the start of the 18 in "before the command", leaving its
  // last four, "mand". On row 12 the ten characters of "Finished! " leave "w 12" of "command row
  // 12".
  EXPECT_EQ(terminal_.Text(5, 5, 18), "command outputmand") << "not written: the command's";
  EXPECT_EQ(terminal_.Text(12, 1, 14), "Finished! w 12") << "written again: sent again";
  // The command left the pen at red on green, so this holds only if the painter sends its colours
  // anew.
  EXPECT_EQ(Shown(terminal_, 12, 1), Expected(15, 0, false, GetParam()));
}

TEST_P(PainterTest, CursorPositionVisibilityAndShape) {
  struct ShapeCase {
    CursorShape shape;
    PtyCursorShape shown;
  };
  // The cases lie on both sides of the boundary: a start of 4 or 5 gives a block, 6 or more an
  // underline.
  const ShapeCase cases[] = {{{4, 5}, PtyCursorShape::kBlock},
                             {{5, 6}, PtyCursorShape::kBlock},
                             {{6, 6}, PtyCursorShape::kUnderline},
                             {{7, 8}, PtyCursorShape::kUnderline},
                             {{11, 12}, PtyCursorShape::kUnderline}};
  Paint();
  EXPECT_FALSE(terminal_.CursorVisible()) << "hidden from the start of the run";
  screen_.SetCursorVisible(1);
  for (const ShapeCase& c : cases) {
    screen_.SetCursorShape(c.shape.start, c.shape.stop);
    // The shape's numbers double as a position, so each case also moves the cursor: {4, 5} goes to
    // row 4, column 25.
    screen_.MoveCursor(c.shape.start, c.shape.stop + 20);
    Paint();
    EXPECT_TRUE(terminal_.CursorVisible());
    EXPECT_EQ(terminal_.CursorShape(), c.shown) << c.shape.start << "-" << c.shape.stop;
    EXPECT_TRUE(terminal_.CursorBlinks());
    EXPECT_EQ(terminal_.CursorRow(), c.shape.start);
    EXPECT_EQ(terminal_.CursorColumn(), c.shape.stop + 20);
  }
  screen_.SetCursorVisible(0);
  Paint();
  EXPECT_FALSE(terminal_.CursorVisible());
}

// A terminal whose shape can be neither reported nor reset keeps the user's own cursor: no shape
// is sent, in frames or in giving the terminal back.
TEST_P(PainterTest, ShapesLeftAloneAreNeverSent) {
  terminal_.Feed("\x1b[6 q");  // the user's steady bar
  painter_.SetShapeGiveBack(std::nullopt);
  screen_.SetCursorVisible(1);
  std::string sent;
  for (const CursorShape shape : {CursorShape{4, 5}, CursorShape{6, 6}, kFoundShape}) {
    screen_.SetCursorShape(shape.start, shape.stop);
    screen_.MoveCursor(4, shape.stop + 30);
    sent += painter_.Frame(screen_);
  }
  sent += painter_.Restore(screen_) + painter_.GiveBack(screen_);
  terminal_.Feed(sent);
  EXPECT_EQ(sent.find(" q"), std::string::npos) << "a DECSCUSR was sent";
  EXPECT_EQ(terminal_.CursorShape(), PtyCursorShape::kBar);
  EXPECT_FALSE(terminal_.CursorBlinks());
}

TEST_P(PainterTest, RestoreGivesTheShellItsTerminalBack) {
  // An untouched terminal supplies the defaults to compare with, so the test does not depend on
  // what the emulator's defaults are.
  PtyScreen fresh(25, 80);
  const PtyCellColors defaultPen = fresh.ProbePen();
  // Colour, blink, cursor shape and visibility are all set to something first, so that Restore has
  // something to undo.
  screen_.SetColors(31, 4, 0);
  screen_.SetCursorVisible(1);
  screen_.SetCursorShape(11, 12);
  screen_.MoveCursor(16, 1);
  screen_.WriteBytes("x");
  screen_.MoveCursor(16, 1);
  Paint();
  terminal_.Feed(painter_.Restore(screen_));
  EXPECT_EQ(terminal_.CursorRow(), 16);
  EXPECT_EQ(terminal_.CursorColumn(), 1);
  EXPECT_TRUE(terminal_.CursorVisible());
  EXPECT_EQ(terminal_.CursorShape(), fresh.CursorShape());
  EXPECT_EQ(terminal_.CursorBlinks(), fresh.CursorBlinks());
  EXPECT_EQ(terminal_.Text(16, 1, 1), "x") << "the screen stays as drawn";
  EXPECT_EQ(terminal_.ProbePen(), defaultPen);
  EXPECT_TRUE(terminal_.ProbeAutowrap());
}

INSTANTIATE_TEST_SUITE_P(Colors, PainterTest,
                         testing::Values(ColorMode::kSixteen, ColorMode::kEightAndBold,
                                         ColorMode::kTrueColor),
                         [](const auto& instance) { return ModeName(instance.param); });

// A window of its own size, whose terminal erases in the colour in force (bce) or not.
struct WindowCase {
  int rows;
  int columns;
  bool backColorErase;
};

// Columns come first, as in "100x30Erase". The suffix is needed for uniqueness, since the 30 by
// 100 window is tested with both kinds of erase.
std::string WindowName(const WindowCase& window) {
  return std::to_string(window.columns) + "x" + std::to_string(window.rows) +
         (window.backColorErase ? "Erase" : "Blanks");
}

// GoogleTest finds these overloads by argument type, so they must stay in the namespace of the
// types they print. Without one, a failing case would be shown as raw bytes.
void PrintTo(const WindowCase& window, std::ostream* out) { *out << WindowName(window); }
void PrintTo(ColorMode mode, std::ostream* out) { *out << ModeName(mode); }

// The window as the shell left it: text in colours of its own in every cell.
void FillWithShellText(PtyScreen& terminal) {
  // Red on green letters differ from a black blank in both glyph and background, so a cell the
  // painter misses is caught either way.
  terminal.Feed("\x1b[0;31;42m");
  for (int row = 1; row <= terminal.Rows(); ++row) {
    // Each row is addressed explicitly and filled to exactly its width, so the fill does not rely
    // on wrapping and the last row does not scroll.
    terminal.Feed("\x1b[" + std::to_string(row) + "H" + std::string(terminal.Columns(), 's'));
  }
  terminal.Feed("\x1b[0m");
}

// Every cell of the window beyond the model is a black blank; stops at the first few that are not.
void ExpectBlackBorder(const PtyScreen& terminal, ColorMode mode) {
  int wrong = 0;
  for (int row = 1; row <= terminal.Rows() && wrong < 5; ++row) {
    for (int column = 1; column <= terminal.Columns() && wrong < 5; ++column) {
      // In an 80 by 24 or 80 by 25 window each cell is skipped here and the check passes with
      // nothing to compare. In a 100 by 24 one it covers columns 81 to 100.
      if (row <= Screen::kRows && column <= Screen::kColumns) continue;
      // Only the background is compared, as a blank does not show its foreground.
      const bool black = mode == ColorMode::kTrueColor
                             ? terminal.Rgb(row, column).background == kVga[0]
                             : terminal.Colors(row, column).background == 0;
      if (terminal.Cp437(row, column) != ' ' || !black) {
        ++wrong;
        ADD_FAILURE() << "row " << row << " column " << column << " shows "
                      << terminal.Text(row, column, 1) << " in "
                      << Describe(Shown(terminal, row, column));
      }
    }
  }
}

class PainterWindowTest : public testing::TestWithParam<std::tuple<WindowCase, ColorMode>> {
 protected:
  PainterWindowTest()
      : window_(std::get<0>(GetParam())),
        mode_(std::get<1>(GetParam())),
        painter_(WindowTraits(), kFoundShape),
        terminal_(window_.rows, window_.columns) {
    // The shell's text goes in after the start sequence and before any frame, so the first frame
    // has to clear a full window.
    terminal_.Feed(Painter::StartSequence());
    FillWithShellText(terminal_);
    painter_.SetWindowSize(window_.rows, window_.columns);
    // Cleared in colours of the run's own, not black.
    screen_.SetColors(15, 1, 0);
    screen_.ClearScreen();
    screen_.WriteBytes(" ORIVANE");
  }
  TerminalTraits WindowTraits() const {
    TerminalTraits traits = Traits(mode_);
    traits.backColorErase = window_.backColorErase;
    return traits;
  }
  // The model has 25 rows: a 60 row window shows 25 of them, a 24 row window 24.
  int ShownRows() const { return std::min(window_.rows, Screen::kRows); }
  void Paint() { terminal_.Feed(painter_.Frame(screen_)); }

  // Members are initialized in the order declared, and painter_ and terminal_ are built from
  // window_ and mode_, so these two must stay first.
  WindowCase window_;
  ColorMode mode_;
  Screen screen_{CursorState{1, 1, kFoundShape, true}};
  Painter painter_;
  PtyScreen terminal_;
};

TEST_P(PainterWindowTest, AClearClearsTheWholeWindowToBlack) {
  Paint();
  ExpectShows(terminal_, screen_, mode_, ShownRows());
  ExpectBlackBorder(terminal_, mode_);
  screen_.SetColors(14, 4, 0);
  screen_.ClearScreen();
  // Frame is called once and its result kept, because the same bytes are both searched and fed; a
  // second call would give only what changed since.
  const std::string frame = painter_.Frame(screen_);
  terminal_.Feed(frame);
  if (!window_.backColorErase) {
    // Such a terminal would erase to its own default colours, not black.
    EXPECT_EQ(frame.find("\x1b[K"), std::string::npos);
    EXPECT_EQ(frame.find("\x1b[J"), std::string::npos);
  }
  ExpectShows(terminal_, screen_, mode_, ShownRows());
  ExpectBlackBorder(terminal_, mode_);
}

// Within the screen a larger window changes nothing: a frame without a clear is the one an 80
// column window of as many shown rows gets, byte for byte, so it still holds only what changed.
TEST_P(PainterWindowTest, FramesWithoutAClearAreThoseOfAnEightyColumnWindow) {
  Painter exact(WindowTraits(), kFoundShape);
  exact.SetWindowSize(ShownRows(), Screen::kColumns);
  Paint();
  exact.Frame(screen_);
  std::mt19937 random(11);
  for (int step = 0; step < 40; ++step) {
    screen_.SetColors(static_cast<int>(random() % 32), static_cast<int>(random() % 8), 0);
    screen_.MoveCursor(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
    screen_.WriteBytes(Bytes(random() % 6, static_cast<char>('a' + step % 26)));
    const std::string frame = painter_.Frame(screen_);
    ASSERT_EQ(frame, exact.Frame(screen_)) << "step " << step;
    terminal_.Feed(frame);
  }
  ExpectShows(terminal_, screen_, mode_, ShownRows());
  ExpectBlackBorder(terminal_, mode_);
}

// From 80x25 to the window, or from 80x24 where the window is 80x25.
TEST_P(PainterWindowTest, AResizeLeavesNothingOldOutsideTheScreen) {
  // This keeps the size before different from the size after, even for the 80 by 25 window.
  const int before = window_.rows == Screen::kRows ? Screen::kScrollBottom : Screen::kRows;
  terminal_.Resize(before, Screen::kColumns);
  painter_.SetWindowSize(before, Screen::kColumns);
  Paint();
  terminal_.Resize(window_.rows, window_.columns);
  // The whole terminal is overwritten after the resize, so nothing the painter sent earlier can be
  // taken as still there. The model does not change either: the resize alone must bring the full
  // repaint.
  FillWithShellText(terminal_);
  painter_.SetWindowSize(window_.rows, window_.columns);
  Paint();
  ExpectShows(terminal_, screen_, mode_, ShownRows());
  ExpectBlackBorder(terminal_, mode_);
}

// The list has windows without a border, with one extra column or row, and one both shorter and
// wider than the screen. With three colour modes this makes 24 cases.
const WindowCase kWindows[] = {
    {25, 80, true}, {24, 80, true},  {30, 100, true},  {30, 100, false},
    {25, 81, true}, {26, 80, false}, {24, 100, false}, {60, 200, true},
};

INSTANTIATE_TEST_SUITE_P(Windows, PainterWindowTest,
                         testing::Combine(testing::ValuesIn(kWindows),
                                          testing::Values(ColorMode::kSixteen,
                                                          ColorMode::kEightAndBold,
                                                          ColorMode::kTrueColor)),
                         [](const auto& instance) {
                           return WindowName(std::get<0>(instance.param)) +
                                  ModeName(std::get<1>(instance.param));
                         });

// What a command wrote beside or below the screen stays, as inside it, until the run clears.
TEST(PainterWindow, WhatACommandWroteOutsideStaysUntilTheNextClear) {
  for (const bool erase : {true, false}) {
    TerminalTraits traits;
    traits.backColorErase = erase;
    Painter painter(traits, kFoundShape);
    painter.SetWindowSize(30, 100);
    PtyScreen terminal(30, 100);
    terminal.Feed(Painter::StartSequence());
    Screen screen{CursorState{1, 1, kFoundShape, true}};
    screen.ClearScreen();
    terminal.Feed(painter.Frame(screen));
    // Column 81 and row 28 both lie outside the 80 by 25 screen.
    terminal.Feed("\x1b[0m\x1b[12;81Hbeside\x1b[28;1Hbelow");
    painter.CommandWroteOver(screen.Revision());
    screen.MoveCursor(12, 1);
    // This is the row "beside" stands on, so erasing to the end of the line here would take the
    // command's text with it.
    screen.WriteBytes("Finished!");
    terminal.Feed(painter.Frame(screen));
    EXPECT_EQ(terminal.Text(12, 81, 6), "beside") << erase;
    EXPECT_EQ(terminal.Text(28, 1, 5), "below") << erase;
    EXPECT_EQ(terminal.Text(12, 1, 9), "Finished!") << erase;
    screen.ClearScreen();
    terminal.Feed(painter.Frame(screen));
    ExpectBlackBorder(terminal, ColorMode::kSixteen);
  }
}

// What stands where on the screen at the end of a run, and where the run's cursor was left.
struct Mark {
  int row;
  int column;
  // Only the first character is looked for at the end, so it should be one that identifies the
  // mark.
  const char* text;
  int foreground;
  int background;
};

struct GiveBackCase {
  const char* name;
  int windowRows;
  std::vector<Mark> marks;
  int cursorRow;
  int cursorColumn;
  int promptRow;    // where the terminal's cursor is given back, always at column 1
  int lowestShown;  // the lowest row that shows anything
};

void PrintTo(const GiveBackCase& c, std::ostream* out) { *out << c.name; }

class PainterGiveBack : public testing::TestWithParam<GiveBackCase> {};

// The shell's prompt comes on a line of its own below everything the screen shows, wherever the
// run left its cursor; an ending already there keeps it there. The screen stays as drawn, and
// the rows below what it shows are in the terminal's own colours, where its cursor shows.
TEST_P(PainterGiveBack, PutsThePromptOnALineOfItsOwn) {
  const GiveBackCase& c = GetParam();
  Screen screen{CursorState{1, 1, kFoundShape, true}};
  for (const Mark& mark : c.marks) {
    screen.SetColors(mark.foreground, mark.background, 0);
    screen.MoveCursor(mark.row, mark.column);
    screen.WriteBytes(mark.text);
  }
  screen.SetColors(7, 0, 0);
  screen.MoveCursor(c.cursorRow, c.cursorColumn);
  Painter painter(TerminalTraits{}, kFoundShape);
  painter.SetWindowSize(c.windowRows, 80);
  PtyScreen terminal(c.windowRows, 80);
  terminal.Feed(Painter::StartSequence());
  terminal.Feed(painter.Frame(screen));
  const std::string giveBack = painter.GiveBack(screen);
  terminal.Feed(giveBack);
  EXPECT_EQ(terminal.CursorRow(), std::min(c.promptRow, c.windowRows));
  EXPECT_EQ(terminal.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), c.cursorRow) << "the model's cursor stays";
  // A prompt row past the window's last scrolls the window up by one row.
  const int scrolled = c.promptRow > c.windowRows ? 1 : 0;
  for (const Mark& mark : c.marks) {
    EXPECT_EQ(terminal.Text(mark.row - scrolled, mark.column, 1), std::string(1, mark.text[0]))
        << "row " << mark.row;
  }
  if (c.lowestShown > 0) {
    EXPECT_EQ(terminal.Colors(c.lowestShown - scrolled, 80).background, 0) << "painted, and kept";
  }
  for (int row = c.lowestShown + 1 - scrolled; row <= c.windowRows; ++row) {
    for (const int column : {1, 80}) {
      EXPECT_EQ(terminal.Colors(row, column), (PtyCellColors{-1, -1, false, false}))
          << "row " << row << ", column " << column;
    }
  }
}

const GiveBackCase kGiveBacks[] = {
    {"BreakBehindAQuestion", 25, {{4, 4, "use the entered characters:", 7, 0}}, 4, 34, 5, 4},
    {"BreakOnTheCyanLine", 25, {{4, 4, "A", 7, 0}, {9, 1, "  ", 0, 3}}, 9, 3, 10, 9},
    {"ARedFieldBelowTheCursorCounts", 25, {{3, 1, "B", 7, 0}, {12, 1, " ", 15, 4}}, 3, 2, 13, 12},
    {"ColouredTextOnBlanksIsNothing", 25, {{4, 1, "C", 7, 0}, {9, 1, "   ", 14, 0}}, 9, 5, 5, 4},
    {"AtColumnOneOfTheTextsRow", 25, {{12, 1, "Finished!", 7, 0}}, 12, 1, 13, 12},
    {"FinishedTwoRowsBelowStaysThere", 25, {{12, 1, "Finished!", 7, 0}}, 15, 1, 15, 12},
    {"FinishedRightBelowStaysThere", 25, {{12, 1, "Finished!", 7, 0}}, 13, 1, 13, 12},
    {"TextBelowTheFinishedCursor", 25, {{12, 1, "D", 7, 0}, {20, 5, "E", 7, 0}}, 15, 1, 21, 20},
    {"TheLastRowScrollsTheWindow", 25, {{2, 1, "F", 7, 0}, {25, 1, "G", 7, 0}}, 10, 4, 26, 25},
    {"TheLastRowOfAShorterWindow", 24, {{2, 1, "H", 7, 0}, {24, 1, "I", 7, 0}}, 24, 2, 25, 24},
    {"NothingShownAtAll", 25, {}, 5, 7, 1, 0},
    {"ALargerWindowsBorderRowsToo", 30, {{12, 1, "Finished!", 7, 0}}, 15, 1, 15, 12},
};
INSTANTIATE_TEST_SUITE_P(Endings, PainterGiveBack, testing::ValuesIn(kGiveBacks),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The two numberings swap the lowest and the highest of three bits: PC 1 (001) is ANSI 4 (100) and
// PC 3 (011) is 6 (110), while 0, 2, 5 and 7 read the same both ways.
TEST(PainterColors, PcNumbersAreNotAnsiNumbers) {
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(AnsiColor(pc), expected[pc]) << pc;
}

}  // namespace
}  // namespace orivane
