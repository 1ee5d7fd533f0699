/*
 * Checks the 8 by 8 font by the properties its pictures must have, not against a stored copy of
 * the bytes. RowsOf cuts one code's rows out of the table and Dot reads single bits from them; the
 * counts, comparisons and edge patterns are built on these two. Text glyphs are checked for
 * blankness, distinctness and alignment, and box glyphs are reduced to the dots on their four
 * edges and compared with the plain straight lines. Failure messages draw the glyph with Picture.
 */
#include "engine/Font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/font/GlyphPicture.h"

namespace orivane {
namespace {

using GlyphRows = std::array<std::uint8_t, 8>;

// A code's rows lie together in the table, top row first, at code * 8: 'A' (65) takes bytes 520 to
// 527. The code must be 0 to 255.
GlyphRows RowsOf(int code) {
  GlyphRows rows{};
  for (int row = 0; row < 8; ++row) rows[row] = FontTable()[code * 8 + row];
  return rows;
}

// Rows and columns count from 0 here, top row and leftmost column first.
bool Dot(int code, int row, int column) { return (RowsOf(code)[row] & (0x80 >> column)) != 0; }

// Adds up bools, each dot counting 1, so the result runs from 0 for a blank cell to 64 for a full
// one.
int DotCount(int code) {
  int count = 0;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) count += Dot(code, row, column);
  }
  return count;
}

// Counts the positions where exactly one of the two glyphs has a dot; 0 means the same picture.
int DotsApart(int a, int b) {
  int apart = 0;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) apart += Dot(a, row, column) != Dot(b, row, column);
  }
  return apart;
}

std::string Picture(int code) {
  std::string picture;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) picture += Dot(code, row, column) ? 'X' : '.';
    picture += '\n';
  }
  return picture;
}

// The codes that are allowed an empty picture. The test for shared pictures must skip them, since
// they all look alike.
bool IsBlankCode(int code) { return code == 0 || code == ' ' || code == 255; }

const std::string kLettersAndDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

TEST(FontTest, OnlyNulSpaceAndNoBreakSpaceAreBlank) {
  for (int code = 0; code < 256; ++code) {
    // Comparing the two bools checks both directions: a blank letter fails, and so does a stray
    // dot in one of the blank codes.
    EXPECT_EQ(DotCount(code) == 0, IsBlankCode(code)) << "code " << code << "\n" << Picture(code);
  }
}

TEST(FontTest, NoTwoCodesShareAPicture) {
  std::map<GlyphRows, int> firstCodeOf;
  for (int code = 0; code < 256; ++code) {
    if (IsBlankCode(code)) continue;
    // emplace leaves an existing entry alone, so on a clash it->second is still the first code
    // with this picture and the message can name both.
    auto [it, isNew] = firstCodeOf.emplace(RowsOf(code), code);
    EXPECT_TRUE(isNew) << "codes " << it->second << " and " << code << " look the same\n"
                       << Picture(code);
  }
}

// One stray dot is not enough to tell two letters apart on a banner across the room.
TEST(FontTest, LettersAndDigitsDifferInAtLeastThreeDots) {
  for (std::size_t i = 0; i < kLettersAndDigits.size(); ++i) {
    // Starting at i + 1 takes each pair once and never compares a character with itself: 62
    // characters give 62 * 61 / 2 = 1891 pairs.
    for (std::size_t j = i + 1; j < kLettersAndDigits.size(); ++j) {
      const int a = static_cast<unsigned char>(kLettersAndDigits[i]);
      const int b = static_cast<unsigned char>(kLettersAndDigits[j]);
      EXPECT_GE(DotsApart(a, b), 3)
          << kLettersAndDigits[i] << " and " << kLettersAndDigits[j] << "\n"
          << Picture(a) << "\n"
          << Picture(b);
    }
  }
}

// A glyph shifted by a row, or one touching its neighbour, shows as a jump in a banner's text.
TEST(FontTest, LettersAndDigitsShareBaselineAndSpacing) {
  // Rows have fixed roles: 0 is the top of capitals and ascenders, 2 the x-height, 6 the baseline,
  // 7 the descender. Letters in neither list, such as i and t, must reach row 0 like the capitals
  // and digits. Descenders are held to the gap, baseline and row 7 rules only.
  const std::string descenders = "gjpqy";
  const std::string xHeightOnly = "acemnorsuvwxz";
  for (char letter : kLettersAndDigits) {
    const int code = static_cast<unsigned char>(letter);
    SCOPED_TRACE(std::string("letter ") + letter + "\n" + Picture(code));
    for (int row = 0; row < 8; ++row) EXPECT_FALSE(Dot(code, row, 7)) << "gap column, row " << row;
    EXPECT_NE(RowsOf(code)[6], 0) << "baseline row";
    const bool descends = descenders.find(letter) != std::string::npos;
    // An equality, not a one-way check: a descender must use row 7, and every other letter or
    // digit must leave it empty.
    EXPECT_EQ(RowsOf(code)[7] != 0, descends) << "descender row";
    if (xHeightOnly.find(letter) != std::string::npos) {
      EXPECT_EQ(RowsOf(code)[0] | RowsOf(code)[1], 0) << "above the x-height";
      EXPECT_NE(RowsOf(code)[2], 0) << "x-height row";
    } else if (!descends) {
      EXPECT_NE(RowsOf(code)[0], 0) << "cap or ascender height";
    }
  }
}

// What a box glyph brings to one edge of its cell. kNone demands an edge without a single dot.
enum class Line { kNone, kSingle, kDouble };

// The dots a glyph puts on one cell edge, as a bit pattern along that edge.
std::uint8_t TopEdge(int code) { return RowsOf(code)[0]; }
std::uint8_t BottomEdge(int code) { return RowsOf(code)[7]; }
// Packs a column into a byte with row 0 in the highest bit, just as a row byte holds column 0
// there. That lets side edges be compared directly with top and bottom ones: dots in rows 3 and 4
// give 0x10 | 0x08 = 0x18.
std::uint8_t SideEdge(int code, int column) {
  std::uint8_t edge = 0;
  for (int row = 0; row < 8; ++row) {
    if (Dot(code, row, column)) edge = static_cast<std::uint8_t>(edge | (0x80 >> row));
  }
  return edge;
}
std::uint8_t LeftEdge(int code) { return SideEdge(code, 0); }
std::uint8_t RightEdge(int code) { return SideEdge(code, 7); }

// Reverses the bit order, so an edge equals its mirror only when its dots lie evenly about the
// middle: 0x18 stays 0x18, but 0x10 becomes 0x08.
std::uint8_t Mirrored(std::uint8_t edge) {
  std::uint8_t mirrored = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (edge & (1 << bit)) mirrored = static_cast<std::uint8_t>(mirrored | (0x80 >> bit));
  }
  return mirrored;
}

class BoxDrawingTest : public testing::Test {
 protected:
  // Every box glyph must meet an edge exactly where the plain straight lines do; that is what
  // lets any two of them placed side by side or one above the other join up.
  std::uint8_t VerticalLine(Line line) const {
    return line == Line::kNone ? 0 : TopEdge(line == Line::kSingle ? 0xB3 : 0xBA);
  }
  // The left edge alone can serve as the reference because the straight-line test requires the
  // right edge of the same glyph to equal it. VerticalLine relies on the top edge in the same way.
  std::uint8_t HorizontalLine(Line line) const {
    return line == Line::kNone ? 0 : LeftEdge(line == Line::kSingle ? 0xC4 : 0xCD);
  }
};

TEST_F(BoxDrawingTest, StraightLinesRunThroughTheMiddleOfTheCell) {
  for (Line line : {Line::kSingle, Line::kDouble}) {
    const int vertical = line == Line::kSingle ? 0xB3 : 0xBA;
    const int horizontal = line == Line::kSingle ? 0xC4 : 0xCD;
    SCOPED_TRACE(Picture(vertical) + "\n" + Picture(horizontal));
    EXPECT_NE(VerticalLine(line), 0);
    // With eight positions no single dot is its own mirror image, so a centred line has an even
    // number of dots across.
    EXPECT_EQ(Mirrored(VerticalLine(line)), VerticalLine(line));
    EXPECT_EQ(BottomEdge(vertical), TopEdge(vertical));
    EXPECT_EQ(HorizontalLine(line), VerticalLine(line)) << "same place across and down";
    EXPECT_EQ(RightEdge(horizontal), LeftEdge(horizontal));
  }
  // If both kinds had the same pattern, the edge table below could not tell a single line from a
  // double one.
  EXPECT_NE(VerticalLine(Line::kSingle), VerticalLine(Line::kDouble));
}

TEST_F(BoxDrawingTest, LinesMeetTheCellEdgesTheyName) {
  using enum Line;
  struct BoxCase {
    int code;
    Line up, down, left, right;
  };
  const BoxCase cases[] = {
      {0xB3, kSingle, kSingle, kNone, kNone},     {0xB4, kSingle, kSingle, kSingle, kNone},
      {0xB5, kSingle, kSingle, kDouble, kNone},   {0xB6, kDouble, kDouble, kSingle, kNone},
      {0xB7, kNone, kDouble, kSingle, kNone},     {0xB8, kNone, kSingle, kDouble, kNone},
      {0xB9, kDouble, kDouble, kDouble, kNone},   {0xBA, kDouble, kDouble, kNone, kNone},
      {0xBB, kNone, kDouble, kDouble, kNone},     {0xBC, kDouble, kNone, kDouble, kNone},
      {0xBD, kDouble, kNone, kSingle, kNone},     {0xBE, kSingle, kNone, kDouble, kNone},
      {0xBF, kNone, kSingle, kSingle, kNone},     {0xC0, kSingle, kNone, kNone, kSingle},
      {0xC1, kSingle, kNone, kSingle, kSingle},   {0xC2, kNone, kSingle, kSingle, kSingle},
      {0xC3, kSingle, kSingle, kNone, kSingle},   {0xC4, kNone, kNone, kSingle, kSingle},
      {0xC5, kSingle, kSingle, kSingle, kSingle}, {0xC6, kSingle, kSingle, kNone, kDouble},
      {0xC7, kDouble, kDouble, kNone, kSingle},   {0xC8, kDouble, kNone, kNone, kDouble},
      {0xC9, kNone, kDouble, kNone, kDouble},     {0xCA, kDouble, kNone, kDouble, kDouble},
      {0xCB, kNone, kDouble, kDouble, kDouble},   {0xCC, kDouble, kDouble, kNone, kDouble},
      {0xCD, kNone, kNone, kDouble, kDouble},     {0xCE, kDouble, kDouble, kDouble, kDouble},
      {0xCF, kSingle, kNone, kDouble, kDouble},   {0xD0, kDouble, kNone, kSingle, kSingle},
      {0xD1, kNone, kSingle, kDouble, kDouble},   {0xD2, kNone, kDouble, kSingle, kSingle},
      {0xD3, kDouble, kNone, kNone, kSingle},     {0xD4, kSingle, kNone, kNone, kDouble},
      {0xD5, kNone, kSingle, kNone, kDouble},     {0xD6, kNone, kDouble, kNone, kSingle},
      {0xD7, kDouble, kDouble, kSingle, kSingle}, {0xD8, kSingle, kSingle, kDouble, kDouble},
      {0xD9, kSingle, kNone, kSingle, kNone},     {0xDA, kNone, kSingle, kNone, kSingle},
  };
  for (const BoxCase& box : cases) {
    SCOPED_TRACE("code " + std::to_string(box.code) + "\n" + Picture(box.code));
    // The whole edge byte is compared, so a stray dot beside the line fails as surely as a missing
    // one.
    EXPECT_EQ(TopEdge(box.code), VerticalLine(box.up)) << "top edge";
    EXPECT_EQ(BottomEdge(box.code), VerticalLine(box.down)) << "bottom edge";
    EXPECT_EQ(LeftEdge(box.code), HorizontalLine(box.left)) << "left edge";
    EXPECT_EQ(RightEdge(box.code), HorizontalLine(box.right)) << "right edge";
  }
}

// A line that stops short inside the cell leaves a piece of it touching fewer than two edges.
TEST_F(BoxDrawingTest, NoLineEndsInsideTheCell) {
  for (int code = 0xB3; code <= 0xDA; ++code) {
    SCOPED_TRACE("code " + std::to_string(code) + "\n" + Picture(code));
    // Shared by all starting dots of one glyph, so each connected piece is flooded and judged
    // once.
    std::array<std::array<bool, 8>, 8> seen{};
    for (int startRow = 0; startRow < 8; ++startRow) {
      for (int startColumn = 0; startColumn < 8; ++startColumn) {
        if (!Dot(code, startRow, startColumn) || seen[startRow][startColumn]) continue;
        // Flood one piece of line and note which edges it reaches.
        bool top = false, bottom = false, left = false, right = false;
        std::vector<std::pair<int, int>> pending{{startRow, startColumn}};
        seen[startRow][startColumn] = true;
        while (!pending.empty()) {
          auto [row, column] = pending.back();
          pending.pop_back();
          top |= row == 0;
          bottom |= row == 7;
          left |= column == 0;
          right |= column == 7;
          // Only straight neighbours connect. Dots that touch at a corner belong to separate
          // pieces, and each piece must pass on its own.
          const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
          for (auto [down, across] : steps) {
            const int nextRow = row + down;
            const int nextColumn = column + across;
            if (nextRow < 0 || nextRow > 7 || nextColumn < 0 || nextColumn > 7) continue;
            if (!Dot(code, nextRow, nextColumn) || seen[nextRow][nextColumn]) continue;
            // Marked when queued, not when taken out, so a dot with several neighbours in the
            // piece is queued only once.
            seen[nextRow][nextColumn] = true;
            pending.emplace_back(nextRow, nextColumn);
          }
        }
        // The bools add up as 0 or 1, so an edge counts once however many dots touch it. A bend
        // from top to left gives 2; a line that stops halfway gives 1 and fails.
        EXPECT_GE(top + bottom + left + right, 2)
            << "the piece through row " << startRow << ", column " << startColumn;
      }
    }
  }
}

TEST(FontTest, IntegralHalvesJoinIntoOneSign) {
  // Needed beside the equality below, which two empty edges would also satisfy.
  EXPECT_NE(BottomEdge(0xF4), 0);
  EXPECT_EQ(BottomEdge(0xF4), TopEdge(0xF5)) << Picture(0xF4) << "\n" << Picture(0xF5);
}

TEST(FontTest, BlocksFillExactlyTheirPartOfTheCell) {
  struct BlockCase {
    int code;
    const char* name;
    // Says for each position whether the dot must be set. All 64 are compared, so both gaps and
    // spill-over fail: the lower half, for example, is exactly rows 4 to 7, or 32 dots.
    std::function<bool(int row, int column)> covers;
  };
  const BlockCase cases[] = {
      {0xDB, "full block", [](int, int) { return true; }},
      {0xDC, "lower half", [](int row, int) { return row >= 4; }},
      {0xDD, "left half", [](int, int column) { return column < 4; }},
      {0xDE, "right half", [](int, int column) { return column >= 4; }},
      {0xDF, "upper half", [](int row, int) { return row < 4; }},
  };
  for (const BlockCase& block : cases) {
    SCOPED_TRACE(std::string(block.name) + "\n" + Picture(block.code));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(Dot(block.code, row, column), block.covers(row, column))
            << "row " << row << ", column " << column;
      }
    }
  }
}

TEST(FontTest, ShadesDarkenFromLightToDark) {
  // The four strict comparisons form one chain from 0 to 64, so the shades differ from each other,
  // from a blank cell and from the full block.
  EXPECT_LT(0, DotCount(0xB0));
  EXPECT_LT(DotCount(0xB0), DotCount(0xB1));
  EXPECT_LT(DotCount(0xB1), DotCount(0xB2));
  EXPECT_LT(DotCount(0xB2), 64);
}

// A picture row binds only when it is exactly eight characters long.
template <std::size_t kLength>
constexpr bool kRowOfLengthDraws = requires(const char (&row)[kLength + 1],
                                            const font::PictureRow& good) {
  // The array has one element more than the row has characters, for the literal's closing zero.
  // The requires expression only asks whether the call would compile, so a row that does not bind
  // makes the constant false instead of stopping the build.
  font::Glyph(0, row, good, good, good, good, good, good, good);
};
static_assert(kRowOfLengthDraws<8>);
// One character too few and one too many are both tried, so a check for only a minimum or only a
// maximum length would not pass.
static_assert(!kRowOfLengthDraws<7>);
static_assert(!kRowOfLengthDraws<9>);

}  // namespace
}  // namespace orivane
