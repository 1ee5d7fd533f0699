/*
 * Drives a console that has no real terminal behind it and reads the result back from its screen:
 * cells, cursor, colours and write stamps. Calls go in through the console and expectations look
 * at the screen, so both sides share one headless object, built afresh for each test. Rows 1 to 24
 * form the scrolling region and row 25 stays put, which is why several tests leave marker words in
 * rows 1 and 25 before they force a scroll. Rules with many edge cases run one test body over a
 * table of cases.
 */
#include "console/Screen.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/RunError.h"
#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

using support::HeadlessConsole;

class ScreenTest : public testing::Test {
 protected:
  Console& console() { return *headless.console; }
  // The return type is written with its namespace because, inside this class, the method's own
  // name hides the type.
  const orivane::Screen& Screen() { return headless.Screen(); }
  void ExpectCursor(int row, int column) {
    EXPECT_EQ(Screen().CursorRow(), row);
    EXPECT_EQ(Screen().CursorColumn(), column);
  }
  HeadlessConsole headless;
};

struct FitCase {
  int column;
  int length;
  int startRow;  // where the text's first byte lands
  int startColumn;
};

class FitRuleTest : public ScreenTest, public testing::WithParamInterface<FitCase> {};

// A text fits when column + length - 1 is at most 80: from column 19, 62 bytes end at 80 and stay,
// while from column 20 they would end at 81 and move down whole. A text of more than 80 bytes fits
// on no row, so it is not moved.
TEST_P(FitRuleTest, ShortTextsThatDoNotFitStartOnTheNextRow) {
  const FitCase& c = GetParam();
  console().MoveCursor(5, c.column);
  console().WriteText(Bytes(static_cast<std::size_t>(c.length), 'x'));
  EXPECT_EQ(Screen().At(c.startRow, c.startColumn).byte, 'x');
  // The blank to the left shows that the text began here and no earlier. Columns count from 1, so
  // a start in column 1 has no left neighbour to look at.
  if (c.startColumn > 1) {
    EXPECT_EQ(Screen().At(c.startRow, c.startColumn - 1).byte, ' ');
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitRuleTest,
                         testing::Values(FitCase{19, 62, 5, 19},  // ends exactly in column 80
                                         FitCase{20, 62, 6, 1},   // one too many: next row
                                         FitCase{80, 1, 5, 80},  // one byte in the last column fits
                                         FitCase{80, 2, 6, 1},   //
                                         FitCase{1, 80, 5, 1},   // a full row fits from column 1
                                         FitCase{2, 80, 6, 1},   //
                                         FitCase{2, 81, 5,
                                                 2}));  // longer than a row: starts at the cursor

// The message takes 19 bytes, leaving the cursor in column 20. The 62 blanks would then end in
// column 81, so the fit rule puts them in columns 1 to 62 of row 13 and leaves the cursor in
// column 63.
TEST_F(ScreenTest, AbortEndingBlanksLandOnTheNextRow) {
  console().ClearScreen();
  console().SetColors(15, 4, 0);
  console().MoveCursor(12, 1);
  console().WriteText(" Operator Aborted! ");
  console().SetColors(7, 0, 0);
  console().WriteText(Blanks(62));
  ExpectCursor(13, 63);
  for (int column = 1; column <= 62; ++column) {
    EXPECT_EQ(Screen().At(13, column), (Cell{' ', 7, 0, false})) << column;
  }
  EXPECT_EQ(Screen().At(12, 20), (Cell{' ', 7, 0, false}));  // untouched cleared cell
  EXPECT_EQ(Screen().At(12, 19), (Cell{' ', 15, 4, false}));
}

// The cursor starts in the last column, where even one byte would wrap it, so an empty text must
// skip both the fit rule and the wrap.
TEST_F(ScreenTest, EmptyTextWritesNothing) {
  console().MoveCursor(3, 80);
  console().WriteText("");
  ExpectCursor(3, 80);
}

// Above row 24 there is room below, so filling column 80 moves the cursor on immediately and
// leaves no wrap pending.
TEST_F(ScreenTest, LastColumnOfRowNineWrapsAtOnce) {
  console().MoveCursor(9, 80);
  console().WriteText("Z");
  EXPECT_EQ(Screen().At(9, 80).byte, 'Z');
  ExpectCursor(10, 1);
  EXPECT_FALSE(Screen().WrapPending());
}

class DeferredWrapTest : public ScreenTest, public testing::WithParamInterface<int> {};

// Runs for rows 24 and 25. Filling column 80 there only marks a wrap as pending, so a screen can
// be filled to its last cell without losing row 1.
TEST_P(DeferredWrapTest, ScrollWaitsForTheNextByte) {
  const int row = GetParam();
  console().MoveCursor(1, 1);
  console().WriteText("TITLE");
  console().MoveCursor(25, 1);
  console().WriteText("BOTTOM");
  console().MoveCursor(row, 80);
  console().WriteText("A");
  EXPECT_TRUE(Screen().WrapPending());
  EXPECT_EQ(Screen().CursorColumn(), 1);   // counts as column 1 while the wrap waits
  EXPECT_EQ(Screen().At(1, 1).byte, 'T');  // nothing scrolled yet

  // This byte first carries out the waiting scroll of rows 1 to 24 and is then placed in row 24,
  // even when the wrap was pending on row 25.
  console().WriteText("B");
  EXPECT_EQ(Screen().At(24, 1).byte, 'B');
  ExpectCursor(24, 2);
  EXPECT_EQ(Screen().At(1, 1).byte, ' ');  // the title scrolled away
  EXPECT_EQ(Screen().RowBytes(25).substr(0, 6), "BOTTOM");
  // Row 24 moved up with the region; row 25 stays where it is.
  EXPECT_EQ(row == 24 ? Screen().At(23, 80).byte : Screen().At(25, 80).byte, 'A');
}

INSTANTIATE_TEST_SUITE_P(Rows, DeferredWrapTest, testing::Values(24, 25));

// Placing the cursor explicitly cancels the waiting wrap. If it survived, writing B would scroll
// the title out of row 1.
TEST_F(ScreenTest, MoveCursorAndClearDropAPendingScroll) {
  console().MoveCursor(1, 1);
  console().WriteText("TITLE");
  console().MoveCursor(24, 80);
  console().WriteText("A");
  console().MoveCursor(24, 79);
  console().WriteText("B");  // lands in column 79: no scroll happened
  EXPECT_EQ(Screen().At(1, 1).byte, 'T');
  EXPECT_EQ(Screen().At(24, 79).byte, 'B');

  // Sets up a second pending wrap, so that clearing the screen is now what has to drop it.
  console().MoveCursor(24, 80);
  console().WriteText("C");
  console().ClearScreen();
  ExpectCursor(1, 1);
  EXPECT_FALSE(Screen().WrapPending());
}

// Unlike a filled last column, a new line on row 24 or 25 scrolls at once. The row that comes in
// is filled with the current colours, here 15 on 3, while row 25 keeps its text and its background
// 0.
TEST_F(ScreenTest, NewLineFromTheLastRowsScrollsInTheCurrentBackground) {
  console().ClearScreen();
  console().MoveCursor(1, 1);
  console().WriteText("TITLE");
  console().MoveCursor(2, 1);
  console().WriteText("SECOND");
  console().MoveCursor(25, 1);
  console().WriteText("STATUS");
  console().SetColors(15, 3, 0);
  console().MoveCursor(24, 5);
  console().NewLine();
  ExpectCursor(24, 1);
  EXPECT_EQ(Screen().RowBytes(1).substr(0, 6), "SECOND");
  EXPECT_EQ(Screen().RowBytes(25).substr(0, 6), "STATUS");
  EXPECT_EQ(Screen().At(25, 1).background, 0);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(Screen().At(24, column), (Cell{' ', 15, 3, false})) << column;
  }

  console().MoveCursor(25, 10);
  console().NewLine();  // from row 25 too: region scrolls, cursor on row 24
  ExpectCursor(24, 1);
  EXPECT_EQ(Screen().RowBytes(25).substr(0, 6), "STATUS");
}

TEST_F(ScreenTest, LongTextScrollsKeepingRowTwentyFive) {
  console().MoveCursor(25, 1);
  console().WriteText("STATUS");
  console().MoveCursor(1, 1);
  Bytes text;
  // Each run of 80 bytes is one letter, so a row's content tells which line of the text it holds.
  for (int i = 0; i < 30 * 80; ++i) text += static_cast<char>('a' + (i / 80) % 26);
  console().WriteText(text);
  // 30 rows of text from row 1: the last one ends in column 80 of row 24, its scroll pending.
  EXPECT_TRUE(Screen().WrapPending());
  // Thirty lines in 24 rows need six scrolls, so line index 29 (letter d, as 29 % 26 is 3) ends in
  // row 24 and line index 6 (letter g) in row 1.
  EXPECT_EQ(Screen().RowBytes(24), Bytes(80, static_cast<char>('a' + 29 % 26)));
  EXPECT_EQ(Screen().RowBytes(1), Bytes(80, static_cast<char>('a' + 6)));
  EXPECT_EQ(Screen().RowBytes(25).substr(0, 6), "STATUS");
}

// Foreground 30 is stored as 30 - 16 = 14 with blink on, and background 12 as 12 - 8 = 4.
// Foreground 15 stays below the blink range, and background 8 comes round to 0.
TEST_F(ScreenTest, CellsTakeColoursModuloAndBlinkFromHighForegrounds) {
  console().SetColors(30, 12, 0);
  console().MoveCursor(1, 1);
  console().WriteText("x");
  EXPECT_EQ(Screen().At(1, 1), (Cell{'x', 14, 4, true}));
  console().SetColors(15, 8, 0);
  console().WriteText("y");
  EXPECT_EQ(Screen().At(1, 2), (Cell{'y', 15, 0, false}));
}

struct ControlCase {
  const char* name;
  int row, column;  // cursor before
  Bytes text;
  int endRow, endColumn;
};

class ControlByteTest : public ScreenTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlByteTest, MovesTheCursorAndPlacesNothing) {
  const ControlCase& c = GetParam();
  console().MoveCursor(c.row, c.column);
  console().WriteText(c.text);
  ExpectCursor(c.endRow, c.endColumn);
  // The cell under the starting cursor is still blank, so the byte acted as a command and was not
  // stored.
  EXPECT_EQ(Screen().At(c.row, c.column).byte, ' ');
}

// Right and Left cross row ends, but Right stops in column 80 of rows 24 and 25 instead of
// scrolling, and Left stops at row 1, column 1. Up and Down keep the column, and Down does not
// step from row 24 into row 25.
INSTANTIATE_TEST_SUITE_P(Bytes, ControlByteTest,
                         testing::Values(ControlCase{"LineFeed", 5, 10, "\n", 6, 1},
                                         ControlCase{"CarriageReturn", 5, 10, "\r", 6, 1},
                                         ControlCase{"Home", 5, 10, "\v", 1, 1},
                                         ControlCase{"Right", 5, 10, "\x1c", 5, 11},
                                         ControlCase{"RightWraps", 5, 80, "\x1c", 6, 1},
                                         ControlCase{"RightStaysOnRow24", 24, 80, "\x1c", 24, 80},
                                         ControlCase{"RightStaysOnRow25", 25, 80, "\x1c", 25, 80},
                                         ControlCase{"Left", 5, 10, "\x1d", 5, 9},
                                         ControlCase{"LeftWraps", 5, 1, "\x1d", 4, 80},
                                         ControlCase{"LeftAtHome", 1, 1, "\x1d", 1, 1},
                                         ControlCase{"Up", 5, 10, "\x1e", 4, 10},
                                         ControlCase{"UpOnRow1", 1, 10, "\x1e", 1, 10},
                                         ControlCase{"Down", 5, 10, "\x1f", 6, 10},
                                         ControlCase{"DownOnRow24", 24, 10, "\x1f", 24, 10},
                                         ControlCase{"DownOnRow25", 25, 10, "\x1f", 25, 10},
                                         ControlCase{"Bell", 5, 10, "\a", 5, 10}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Stops lie at columns 1, 9, 17 and so on, so the count is 8 - (column - 1) % 8: column 2 gives 7
// and column 80 gives 1.
struct TabCase {
  int column;
  int blanks;
};

class TabTest : public ScreenTest, public testing::WithParamInterface<TabCase> {};

TEST_P(TabTest, WritesBlanksInTheCurrentColoursToTheNextStop) {
  const TabCase& c = GetParam();
  console().ClearScreen();
  console().SetColors(15, 3, 0);
  console().MoveCursor(9, c.column);
  console().WriteText("\t");
  for (int i = 0; i < c.blanks; ++i) {
    EXPECT_EQ(Screen().At(9, c.column + i), (Cell{' ', 15, 3, false}));
  }
  // When the stop is still on the row, the cell there must keep background 0, which proves that no
  // extra blank was written. From columns 73 and 80 the blanks fill column 80, and the cursor
  // wraps to row 10.
  if (c.column + c.blanks <= 80) {
    EXPECT_EQ(Screen().At(9, c.column + c.blanks).background, 0);
    ExpectCursor(9, c.column + c.blanks);
  } else {
    ExpectCursor(10, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, TabTest,
                         testing::Values(TabCase{1, 8}, TabCase{2, 7}, TabCase{8, 1}, TabCase{9, 8},
                                         TabCase{73, 8}, TabCase{80, 1}));

// The bell byte sounds one beep and the letters after it are still written. The form feed then
// blanks the whole grid, row 25 included, in the current colours and sends the cursor home.
TEST_F(ScreenTest, BellBeepsAndFormFeedClears) {
  console().SetColors(7, 1, 0);
  console().MoveCursor(5, 5);
  console().WriteText("ab\acd\x0c");
  EXPECT_EQ(headless.SoundedTones(), (std::vector<Tone>{Speaker::kBeep}));
  ExpectCursor(1, 1);
  EXPECT_EQ(Screen().At(5, 5), (Cell{' ', 7, 1, false}));
  EXPECT_EQ(Screen().At(25, 80), (Cell{' ', 7, 1, false}));
}

TEST_F(ScreenTest, BackspaceAndZeroAreOrdinaryCells) {
  console().MoveCursor(9, 2);
  // The length is passed because a plain C string would end at the zero byte. All three bytes take
  // a cell, so the cursor goes from column 2 to 5.
  console().WriteText(Bytes("\b\0;", 3));
  EXPECT_EQ(Screen().At(9, 2).byte, 8);
  EXPECT_EQ(Screen().At(9, 3).byte, 0);
  EXPECT_EQ(Screen().At(9, 4).byte, ';');
  ExpectCursor(9, 5);
}

struct BadArgumentCase {
  const char* name;
  void (*call)(Console&);
};

class BadArgumentTest : public ScreenTest, public testing::WithParamInterface<BadArgumentCase> {};

// The cursor is parked at 7, 7 first, so the last check shows that a refused call leaves it there.
TEST_P(BadArgumentTest, RaisesErrorFive) {
  console().MoveCursor(7, 7);
  try {
    GetParam().call(console());
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.Number(), 5);
  }
  ExpectCursor(7, 7);
}

// Most values lie just outside an accepted range. RowOnlyBad shows that the row is checked even
// when the column is omitted.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadArgumentTest,
    testing::Values(
        BadArgumentCase{"ColumnZero", [](Console& c) { c.MoveCursor(1, 0); }},
        BadArgumentCase{"RowZero", [](Console& c) { c.MoveCursor(0, 1); }},
        BadArgumentCase{"Row26", [](Console& c) { c.MoveCursor(26, 1); }},
        BadArgumentCase{"Column81", [](Console& c) { c.MoveCursor(1, 81); }},
        BadArgumentCase{"RowOnlyBad", [](Console& c) { c.MoveCursor(30, std::nullopt); }},
        BadArgumentCase{"Foreground32", [](Console& c) { c.SetColors(32, 0, 0); }},
        BadArgumentCase{"Background16", [](Console& c) { c.SetColors(7, 16, 0); }},
        BadArgumentCase{"Border16", [](Console& c) { c.SetColors(7, 0, 16); }},
        BadArgumentCase{"NegativeBlanks", [](Console&) { Blanks(-1); }},
        BadArgumentCase{"ToneTooLow", [](Console& c) { c.PlayTone(36, 1); }},
        BadArgumentCase{"ToneTooHigh", [](Console& c) { c.PlayTone(32768, 1); }},
        BadArgumentCase{"NegativeDuration", [](Console& c) { c.PlayTone(4000, -0.5); }},
        BadArgumentCase{"DurationTooLong", [](Console& c) { c.PlayTone(4000, 67108865); }}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Colours are checked and stored one after another, foreground, background, border, with no
// rollback. Code that catches the error must expect the earlier ones to have changed: 14 is kept
// when background 16 is refused.
TEST_F(ScreenTest, SetColorsKeepsTheColoursBeforeTheBadOne) {
  console().SetColors(7, 0, 0);
  EXPECT_THROW(console().SetColors(14, 16, 0), RunError);
  EXPECT_EQ(Screen().Foreground(), 14);
  EXPECT_EQ(Screen().Background(), 0);
  EXPECT_THROW(console().SetColors(15, 3, 99), RunError);
  EXPECT_EQ(Screen().Foreground(), 15);
  EXPECT_EQ(Screen().Background(), 3);
  EXPECT_EQ(Screen().Border(), 0);
}

// A value above 32 raises no error. The whole call is ignored, including the valid half of the
// pair, so 6, 6 survives both attempts.
TEST_F(ScreenTest, CursorShapeKeepsAnOmittedStopAndIgnoresLargeValues) {
  console().SetCursorShape(5, 6);
  console().SetCursorShape(6);
  EXPECT_EQ(Screen().Shape(), (CursorShape{6, 6}));
  console().SetCursorShape(33, 1);
  console().SetCursorShape(1, 33);
  EXPECT_EQ(Screen().Shape(), (CursorShape{6, 6}));
  console().SetCursorShape(32, 32);
  EXPECT_EQ(Screen().Shape(), (CursorShape{32, 32}));
}

// Builds its own console instead of using the fixture because the starting cursor state is what is
// tested. Position and shape are taken over, but a visible cursor becomes hidden.
TEST(ConsoleStart, CursorIsHiddenWhereItWasFound) {
  HeadlessConsole headless(CursorState{7, 12, CursorShape{13, 14}, true});
  const Screen& screen = headless.Screen();
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 12);
  EXPECT_EQ(screen.Shape(), (CursorShape{13, 14}));
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
}

}  // namespace
}  // namespace orivane

namespace orivane {
namespace {

// A painter that lost track of the terminal (a command wrote over it) repaints a cell once the
// program writes it again, even with the same content: the stamps must say which cells those are.
TEST(WrittenAt, MarksPlacedClearedAndScrolledCellsButNotTheOthers) {
  support::HeadlessConsole headless;
  Console& console = *headless.console;
  const Screen& screen = headless.Screen();
  // Revisions only have meaning relative to each other, so a baseline is taken before each step: a
  // later stamp means the cell was written by that step.
  const auto since = screen.Revision();
  console.MoveCursor(12, 1);
  console.WriteText(" ");
  EXPECT_GT(screen.WrittenAt(12, 1), since);
  EXPECT_LE(screen.WrittenAt(12, 2), since);

  const auto beforeScroll = screen.Revision();
  // The new line scrolls rows 1 to 24, and the first and last cells of that region get new stamps.
  // Row 25 did not move and keeps its old one.
  console.MoveCursor(24, 1);
  console.NewLine();
  EXPECT_GT(screen.WrittenAt(1, 1), beforeScroll);
  EXPECT_GT(screen.WrittenAt(24, 80), beforeScroll);
  EXPECT_LE(screen.WrittenAt(25, 1), beforeScroll);

  const auto beforeClear = screen.Revision();
  console.ClearScreen();
  // Row 25 is the row the scroll left alone, so its new stamp shows that a clear reaches beyond
  // the scrolling region.
  EXPECT_GT(screen.WrittenAt(25, 80), beforeClear);
}

}  // namespace
}  // namespace orivane
