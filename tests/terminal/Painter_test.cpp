// The painter judged by its effect: its frames are replayed through libvterm and the cells,
// colours and cursor there must be those of the screen model.

#include "terminal/Painter.h"

#include <gtest/gtest.h>

#include <random>

#include "support/PtyScreen.h"

namespace orivane {
namespace {

using testing::PtyCellColors;
using testing::PtyCursorShape;
using testing::PtyScreen;

constexpr CursorShape kFoundShape{6, 7};

TerminalTraits Traits(bool sixteenColors) {
  TerminalTraits traits;
  traits.sixteenColors = sixteenColors;
  return traits;
}

// Every shown cell of the emulator against the model; stops at the first few differences.
void ExpectShows(const PtyScreen& terminal, const Screen& screen, bool boldForBright,
                 int rows = Screen::kRows) {
  int differences = 0;
  for (int row = 1; row <= rows && differences < 5; ++row) {
    for (int column = 1; column <= Screen::kColumns && differences < 5; ++column) {
      const Cell& cell = screen.At(row, column);
      const int byte = cell.byte == 0 ? ' ' : cell.byte;
      const PtyCellColors expected{cell.foreground, cell.background,
                                   boldForBright && cell.foreground >= 8, cell.blink};
      if (terminal.Cp437(row, column) != byte || terminal.Colors(row, column) != expected) {
        ++differences;
        ADD_FAILURE() << "row " << row << " column " << column << ": byte "
                      << terminal.Cp437(row, column) << " wanted " << byte << ", colours "
                      << terminal.Colors(row, column).foreground << " on "
                      << terminal.Colors(row, column).background << " wanted "
                      << int{cell.foreground} << " on " << int{cell.background};
      }
    }
  }
}

class PainterTest : public ::testing::TestWithParam<bool> {
 protected:
  PainterTest() : painter_(Traits(GetParam()), kFoundShape) {
    terminal_.Feed(Painter::StartSequence());
  }
  void Paint() { terminal_.Feed(painter_.Frame(screen_)); }

  Screen screen_{CursorState{1, 1, kFoundShape, true}};
  Painter painter_;
  PtyScreen terminal_{25, 80};
};

bool HasAnAction(int byte) {
  return byte == 7 || byte == 9 || (byte >= 10 && byte <= 13) || (byte >= 28 && byte <= 31);
}

// All bytes that can stand in a cell, in all colour pairs, blinking and not.
TEST_P(PainterTest, ShowsEveryByteInEveryColour) {
  for (int i = 0; i < 25 * 80 - 1; ++i) {
    const int byte = HasAnAction(i % 256) ? 'x' : i % 256;
    const int pair = (i * 7) % 128;
    screen_.SetColors(pair % 16 + (i / 128 % 2) * 16, pair / 16, 0);
    screen_.WriteBytes(std::string(1, static_cast<char>(byte)));
  }
  Paint();
  ExpectShows(terminal_, screen_, !GetParam());
}

TEST_P(PainterTest, FramesFollowEveryChange) {
  std::mt19937 random(7);
  Paint();
  for (int step = 0; step < 300; ++step) {
    screen_.SetColors(static_cast<int>(random() % 32), static_cast<int>(random() % 8), 0);
    screen_.MoveCursor(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
    std::string text;
    for (int n = static_cast<int>(random() % 12); n > 0; --n) {
      text += static_cast<char>(32 + random() % 224);
    }
    screen_.WriteBytes(text);
    if (step % 50 == 0) screen_.ClearScreen();
    if (step % 3 == 0) {
      Paint();
      ExpectShows(terminal_, screen_, !GetParam());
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
  screen_.MoveCursor(25, 80);
  screen_.WriteBytes("Z");
  screen_.MoveCursor(24, 80);
  screen_.WriteBytes("Y");
  Paint();
  ExpectShows(terminal_, screen_, !GetParam());
  EXPECT_EQ(terminal_.Text(1, 1, 3), "top");
}

TEST_P(PainterTest, EightyByTwentyFourLeavesRowTwentyFiveOut) {
  PtyScreen small(24, 80);
  small.Feed(Painter::StartSequence());
  painter_.SetWindowSize(24, 80);
  screen_.MoveCursor(24, 1);
  screen_.WriteBytes("row 24");
  screen_.MoveCursor(25, 1);
  screen_.SetColors(15, 4, 0);
  screen_.WriteBytes("row 25");
  screen_.MoveCursor(25, 10);
  small.Feed(painter_.Frame(screen_));
  ExpectShows(small, screen_, !GetParam(), 24);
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
  terminal.Resize(25, 80);
  painter_.SetWindowSize(25, 80);
  terminal.Feed(painter_.Frame(screen_));
  ExpectShows(terminal, screen_, !GetParam());
}

TEST_P(PainterTest, RepaintsEverythingAfterInvalidate) {
  screen_.SetColors(14, 3, 0);
  screen_.WriteBytes("kept");
  Paint();
  terminal_.Wipe();
  painter_.Invalidate();
  Paint();
  ExpectShows(terminal_, screen_, !GetParam());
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
  painter_.CommandWroteOver(screen_.Revision());
  screen_.MoveCursor(12, 1);
  screen_.WriteBytes("Finished! ");
  Paint();
  EXPECT_EQ(terminal_.Text(5, 5, 18), "command outputmand") << "not written: the command's";
  EXPECT_EQ(terminal_.Text(12, 1, 14), "Finished! w 12") << "written again: sent again";
  EXPECT_EQ(terminal_.Colors(12, 1), (PtyCellColors{15, 0, !GetParam(), false}));
}

TEST_P(PainterTest, CursorPositionVisibilityAndShape) {
  struct ShapeCase {
    CursorShape shape;
    PtyCursorShape shown;
  };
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

TEST_P(PainterTest, RestoreGivesTheShellItsTerminalBack) {
  PtyScreen fresh(25, 80);
  const PtyCellColors defaultPen = fresh.ProbePen();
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

INSTANTIATE_TEST_SUITE_P(Colors, PainterTest, ::testing::Values(true, false),
                         [](const auto& instance) {
                           return instance.param ? "Sixteen" : "EightAndBold";
                         });

TEST(PainterColors, PcNumbersAreNotAnsiNumbers) {
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(AnsiColor(pc), expected[pc]) << pc;
}

}  // namespace
}  // namespace orivane
