#include "banner/GlyphSource.h"

#include <gtest/gtest.h>

#include <string>

#include "support/BannerTestSupport.h"
#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

using support::FontWithGlyph;
using support::HeadlessConsole;

// Every byte different from its neighbours and none zero, so a read from the wrong place or from
// outside the table shows.
FontBytes ScrambledTable() {
  FontBytes table{};
  std::uint32_t state = 12345;
  for (auto& byte : table) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(1 + (state >> 16) % 255);
  }
  return table;
}

// One row of the matrix as a picture, column 1 first.
std::string RowPicture(const GlyphBits& bits, int j) {
  std::string picture;
  for (int k = 1; k <= 8; ++k) picture += bits(k, j) == 1 ? 'X' : '.';
  return picture;
}

class GlyphSourceTest : public testing::Test {
 protected:
  HeadlessConsole headless;
  orivane::Run run{*headless.console};
};

TEST_F(GlyphSourceTest, SelectFontTakesTheSegmentConstantAsTheUnsignedWordF000) {
  EXPECT_EQ(FontByte(run, 0xFA6E + 65 * 8 + 1), 0) << "no font window before SelectFont";
  SelectFont(run);
  ASSERT_TRUE(run.fontWindow);
  EXPECT_EQ(run.fontWindow->Segment(), 0xF000);
}

TEST(FontWindowTest, MapsTheTableFromFA6EhUpwardAcrossTheWrapAndNothingElse) {
  const FontBytes table = ScrambledTable();
  const FontWindow window(0xF000, table);
  struct Case {
    std::uint16_t offset;
    int tableIndex;  // -1: outside the table
  };
  const Case cases[] = {
      {0xFA6E, 0},          // code 0, row 1
      {0xFA75, 7},          // code 0, row 8
      {0xFA6E + 520, 520},  // code 65, row 1
      {0xFE66, 1016},       // code 127, row 1
      {0xFE6D, 1023},       // code 127, row 8
      {0xFE6E, 1024},       // code 128, row 1
      {0xFFFF, 1425},       // code 178, row 2: the last negative offset
      {0x0000, 1426},       // code 178, row 3: after the wrap
      {0x026D, 2047},       // code 255, row 8
      {0x026E, -1},         // just past the table
      {0xFA6D, -1},         // just before it
      {0x8000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const std::uint8_t expected =
        c.tableIndex < 0 ? 0 : table[static_cast<std::size_t>(c.tableIndex)];
    EXPECT_EQ(window.FontByte(c.offset), expected);
  }
}

TEST_F(GlyphSourceTest, SelectedWindowShowsOurOwnTable) {
  SelectFont(run);
  const FontBytes& table = FontTable();
  for (std::size_t i = 0; i < kFontBytes; ++i) {
    ASSERT_EQ(FontByte(run, static_cast<std::uint16_t>(0xFA6E + i)), table[i]) << i;
  }
  EXPECT_EQ(FontByte(run, 0x026E), 0);
  EXPECT_EQ(FontByte(run, 0xFA6D), 0);
}

TEST_F(GlyphSourceTest, EveryCodeReadsItsOwnEightTableBytes) {
  const FontBytes table = ScrambledTable();
  run.fontTable = &table;
  SelectFont(run);
  for (int code = 0; code <= 255; ++code) {
    LoadGlyph(run, static_cast<std::uint8_t>(code));
    for (int j = 1; j <= 8; ++j) {
      const int byte = table[static_cast<std::size_t>(code * 8 + j - 1)];
      for (int k = 1; k <= 8; ++k) {
        ASSERT_EQ(run.glyphBits(k, j), (byte >> (8 - k)) & 1)
            << "code " << code << " column " << k << " row " << j;
      }
    }
  }
}

TEST_F(GlyphSourceTest, RowBytesBecomeDotsLeftmostBitFirst) {
  const FontBytes table = FontWithGlyph(0xB2, {0x00, 0xFF, 0x80, 0x01, 0x81, 0x60, 0x7E, 0x62});
  run.fontTable = &table;
  SelectFont(run);
  LoadGlyph(run, 0xB2);  // 178: its rows straddle the wrap of the window
  const char* const expected[] = {"........", "XXXXXXXX", "X.......", ".......X",
                                  "X......X", ".XX.....", ".XXXXXX.", ".XX...X."};
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(RowPicture(run.glyphBits, j), expected[j - 1]) << j;
}

TEST_F(GlyphSourceTest, NothingOfTheLastGlyphSurvives) {
  const FontBytes table = FontWithGlyph(1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  run.fontTable = &table;
  SelectFont(run);
  LoadGlyph(run, 1);
  LoadGlyph(run, 2);  // all 00h
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(RowPicture(run.glyphBits, j), "........") << j;
  LoadGlyph(run, 1);
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(RowPicture(run.glyphBits, j), "XXXXXXXX") << j;
}

}  // namespace
}  // namespace orivane
