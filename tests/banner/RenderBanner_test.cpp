/*
 * Renders short texts to a banner file in a temporary directory and compares the result byte for
 * byte with blocks that ExpectedBlock builds from a table of cells. Prepare puts font, fill key,
 * scale, open file and text on the fixture's one run, and RenderedFile then renders, closes and
 * reads back, so Prepare has to come first. Other tests look at the stage number and the headless
 * screen the same run leaves behind, and the last group caps the file size to see how a failed
 * write ends.
 */
#include "banner/RenderBanner.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "banner/GlyphSource.h"
#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"
#include "support/BannerTestSupport.h"
#include "support/BytesTesting.h"
#include "support/HeadlessConsole.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::FileSizeLimit;
using support::FontWithGlyph;
using support::HeadlessConsole;
using support::ReadBannerFile;
using support::ScanKey;
using support::SplitLines;
using support::TemporaryDirectory;

// The same glyph as kExampleCells, before it is turned; change one and the other has to follow,
// along with the byte counts worked out from them.
constexpr std::array<std::uint8_t, 8> kExampleRows{0x60, 0x60, 0x60, 0x60, 0x60, 0x62, 0x7E, 0x00};

// A block drawn as its cells: one string per glyph column (= dot line), bottom glyph row first;
// '#' a dot cell, 'b' a blank cell.
using BlockCells = std::array<std::string_view, 8>;
// The first and last strings have no dots, and every string starts with a blank cell; the margin
// check in WorkedExampleTest counts on both. There are 19 dot cells in all.
constexpr BlockCells kExampleCells{"bbbbbbbb", "b#######", "b#######", "b#bbbbbb",
                                   "b#bbbbbb", "b#bbbbbb", "b##bbbbb", "bbbbbbbb"};
constexpr BlockCells kFullCells{"########", "########", "########", "########",
                                "########", "########", "########", "########"};

// Each cell is 3 x scale copies wide and each line is repeated scale times. The margin shrinks as
// the scale grows: 24, 12 and 0 blanks at scales 1, 2 and 3. A dot takes the whole pattern but a
// blank cell stays one space per copy, so a longer pattern lengthens only the lines with dots.
Bytes ExpectedBlock(const BlockCells& cells, BytesView pattern, int scale) {
  Bytes block;
  for (std::string_view column : cells) {
    Bytes line(static_cast<std::size_t>((3 - scale) * 12), ' ');
    for (char cell : column) {
      for (int copy = 0; copy < 3 * scale; ++copy) line += cell == '#' ? Bytes(pattern) : " ";
    }
    line += "\r\n";
    for (int copy = 0; copy < scale; ++copy) block += line;
  }
  return block + "\r\n";
}

// With every bit set, each character draws as kFullCells, whichever byte it is.
FontBytes FullFont() {
  FontBytes table;
  table.fill(0xFF);
  return table;
}

class RenderBannerTest : public testing::Test {
 protected:
  // The font is copied into the fixture because the run keeps only a pointer to it, and callers
  // pass temporaries. The pointer is set before SelectFont is called on the run.
  void Prepare(Bytes text, Bytes fillKey, int scale, const FontBytes& font) {
    font_ = font;
    run.fontTable = &font_;
    run.settings.fillKey = std::move(fillKey);
    run.settings.scale = static_cast<std::int16_t>(scale);
    run.settings.fileName = "TEST.BAN";
    run.bannerFile.OpenBannerFile(run.settings.fileName);
    SelectFont(run);
    run.bannerText = std::move(text);
  }

  // Closes the file before reading it, so the comparison sees the finished file. It can be called
  // once per Prepare, which is what opens the file.
  Bytes RenderedFile() {
    RenderBanner(run);
    run.bannerFile.CloseBannerFile();
    return ReadBannerFile("TEST.BAN");
  }

  // Members are destroyed in reverse order, so the run goes first, while the font and console it
  // refers to and the directory holding its file still exist.
  TemporaryDirectory dir{TemporaryDirectory::kMoveIn};
  HeadlessConsole headless;
  FontBytes font_{};
  orivane::Run run{*headless.console};
};

struct ScaleCase {
  int scale;
  // 8 x scale lines of 36 + 12 x scale characters plus CR LF, then the empty line's CR LF: at
  // scale 2, 16 x 62 + 2 = 994.
  std::size_t bytes;
  std::size_t lines;  // the empty line included
  std::size_t margin;
};

// GoogleTest finds this by argument-dependent lookup and prints the scale instead of the struct's
// raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << "scale " << c.scale; }

class WorkedExampleTest : public RenderBannerTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(WorkedExampleTest, DrawsTheGlyphTurnedAQuarterTurn) {
  const ScaleCase c = GetParam();
  Prepare("L", "#", c.scale, FontWithGlyph('L', kExampleRows));
  const Bytes file = RenderedFile();
  EXPECT_EQ(file.size(), c.bytes);
  EXPECT_EQ(file, ExpectedBlock(kExampleCells, "#", c.scale));
  const std::vector<Bytes> lines = SplitLines(file);
  ASSERT_EQ(lines.size(), c.lines);
  EXPECT_EQ(lines.back(), "");
  // Stops before the last entry, the empty line, which has neither width nor margin.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 36 + 12 * static_cast<std::size_t>(c.scale)) << i;
    // i / scale is the glyph column a line belongs to. Columns 0 and 7 are all blanks; the others
    // start with one blank cell, so their first dot stands 3 x scale past the margin: at scale 2,
    // 12 + 6 = 18.
    EXPECT_EQ(lines[i].find_first_not_of(' '),
              i / c.scale == 0 || i / c.scale == 7 ? Bytes::npos : c.margin + 3 * c.scale)
        << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, WorkedExampleTest,
                         testing::Values(ScaleCase{1, 402, 9, 24}, ScaleCase{2, 994, 17, 12},
                                         ScaleCase{3, 1778, 25, 0}));

TEST_F(RenderBannerTest, WorkedExampleLinesAtScaleOne) {
  Prepare("L", "#", 1, FontWithGlyph('L', kExampleRows));
  const std::vector<Bytes> lines = SplitLines(RenderedFile());
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], Bytes(48, ' '));
  EXPECT_EQ(lines[1], Bytes(27, ' ') + Bytes(21, '#'));
  EXPECT_EQ(lines[6], Bytes(27, ' ') + Bytes(6, '#') + Bytes(15, ' '));
}

TEST_F(RenderBannerTest, AsEnteredDrawsEveryByteWithItselfWhateverItsValue) {
  // A tab, a byte over 127, and a key that reached the text as two bytes (0, then scan code 59,
  // which is ';').
  const Bytes text = Bytes("AB\t\xE9") + ScanKey(59);
  // The fill key "\r" selects drawing each character with itself. Only ';' has the example glyph,
  // so the last block shows that the scan code was drawn as a character of its own after the zero
  // byte.
  Prepare(text, "\r", 2, FontWithGlyph(';', kExampleRows, FullFont()));
  Bytes expected;
  // The view is given a length of 1, so the zero byte counts as a pattern like the others.
  for (char character : Bytes("AB\t\xE9") + Bytes(1, '\0')) {
    expected += ExpectedBlock(kFullCells, BytesView(&character, 1), 2);
  }
  expected += ExpectedBlock(kExampleCells, ";", 2);
  EXPECT_EQ(RenderedFile(), expected);
}

TEST_F(RenderBannerTest, ATwoByteFillKeyGoesWholeIntoEveryCopy) {
  Prepare("L", ScanKey(59), 2, FontWithGlyph('L', kExampleRows));
  const Bytes file = RenderedFile();
  // 19 dot cells, each line twice, each copy one byte longer: 994 + 38 x 6.
  EXPECT_EQ(file.size(), 1222u);
  EXPECT_EQ(file, ExpectedBlock(kExampleCells, ScanKey(59), 2));
}

// The message and the cursor position do not depend on there being a character to draw.
TEST_F(RenderBannerTest, EmptyTextWritesNothingButStillShowsTheProgressLines) {
  Prepare("", "#", 1, FullFont());
  EXPECT_EQ(RenderedFile(), "");
  EXPECT_EQ(run.currentStage, 202);
  EXPECT_EQ(headless.Text(7, 20, 30), "Writing characters to TEST.BAN");
  EXPECT_EQ(headless.Screen().CursorRow(), 9);
  EXPECT_EQ(headless.Screen().CursorColumn(), 2);
}

TEST_F(RenderBannerTest, ScreenShowsTheFileAndEachCharacterOnARedLine) {
  Console& console = *headless.console;
  // Both rows are first filled with 'x' in other colours, so a cell that rendering leaves alone
  // can be told from one it clears.
  console.SetColors(14, 1, 0);
  for (int row : {7, 9}) {
    console.MoveCursor(row, 1);
    console.WriteText(Bytes(80, 'x'));
  }
  Prepare("HI", "#", 1, FullFont());
  RenderedFile();

  const Screen& screen = headless.Screen();
  struct Span {
    int row, first, last;
    std::string_view text;  // empty: blanks
    int foreground, background;
  };
  // The spans of each row join up without gaps from column 1 to 79, so every cleared or written
  // cell is checked for byte and colours.
  const Span spans[] = {
      {7, 1, 19, "", 7, 0},           {7, 20, 41, "Writing characters to ", 7, 0},
      {7, 42, 49, "TEST.BAN", 15, 0}, {7, 50, 79, "", 7, 0},
      {9, 1, 1, "", 15, 4},           {9, 2, 3, "HI", 15, 4},
      {9, 4, 79, "", 7, 0},
  };
  for (const Span& span : spans) {
    for (int column = span.first; column <= span.last; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << span.row << " column " << column);
      const Cell& cell = screen.At(span.row, column);
      const char expected = span.text.empty() ? ' ' : span.text[column - span.first];
      EXPECT_EQ(cell.byte, static_cast<std::uint8_t>(expected));
      EXPECT_EQ(cell.foreground, span.foreground);
      EXPECT_EQ(cell.background, span.background);
    }
  }
  // Only columns 1-79 are cleared.
  EXPECT_EQ(screen.At(7, 80).byte, 'x');
  EXPECT_EQ(screen.At(9, 80).byte, 'x');
  EXPECT_EQ(screen.CursorRow(), 9);
  EXPECT_EQ(screen.CursorColumn(), 4);
  EXPECT_EQ(screen.Foreground(), 15);
  EXPECT_EQ(screen.Background(), 4);
  EXPECT_EQ(run.currentStage, 202);
}

// Where in the second block the file-size limit falls: at a write boundary, or inside a write.
class FileSizeLimitTest : public RenderBannerTest,
                          public testing::WithParamInterface<std::size_t> {};

TEST_P(FileSizeLimitTest, EndsWith61AtStage202KeepingExactlyWhatTheKernelTook) {
  const std::size_t limit = GetParam();
  Prepare("ABC", "#", 1, FullFont());
  // Three full blocks of 402 bytes are what an unlimited run would write; the file has to be a
  // prefix of them.
  const Bytes whole = ExpectedBlock(kFullCells, "#", 1) + ExpectedBlock(kFullCells, "#", 1) +
                      ExpectedBlock(kFullCells, "#", 1);
  // Stays 0 if nothing is thrown, which fails the check below.
  int error = 0;
  {
    // The inner scope confines the limit object to the rendering; closing and reading back come
    // after it.
    FileSizeLimit sizeLimit(limit);
    try {
      RenderBanner(run);
    } catch (const RunError& e) {
      error = e.Number();
    }
  }
  EXPECT_EQ(error, errors::kDiskFull);
  EXPECT_EQ(run.currentStage, 202);
  run.bannerFile.CloseBannerFile();
  EXPECT_EQ(ReadBannerFile("TEST.BAN"), whole.substr(0, limit));
  // The character being written is the last one shown.
  EXPECT_EQ(headless.Text(9, 1, 4), " AB ");
}

// Limits of 452, 462 and 482 bytes leave the first block of 402 whole and end within the second,
// so 'C' is never reached.
INSTANTIATE_TEST_SUITE_P(InTheSecondBlock, FileSizeLimitTest,
                         testing::Values(402 + 50,         // after its first line
                                         402 + 60,         // inside the margin of line 2
                                         402 + 50 + 30));  // inside a cell of line 2

}  // namespace
}  // namespace orivane
