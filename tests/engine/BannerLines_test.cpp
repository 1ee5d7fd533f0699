#include "engine/BannerLines.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "banner/file/BannerGeometry.h"
#include "engine/GlyphBits.h"
#include "support/BytesTesting.h"
#include "support/Files.h"

namespace orivane {
namespace {

using support::SplitLines;

// What a banner file would hold of what the renderer hands on: the pieces in order, each line
// end a CR LF.
struct FileBytes {
  Bytes bytes;
  void WriteBanner(BytesView piece) { bytes.append(piece); }
  void EndBannerLine() { bytes += "\r\n"; }
};

// A glyph drawn row by row, the top row first, an X for each dot.
GlyphBits Glyph(const std::array<std::string_view, 8>& rows) {
  GlyphBits glyph;
  for (int j = 1; j <= 8; ++j) {
    for (int k = 1; k <= 8; ++k) {
      glyph(k, j) = rows[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k - 1)] == 'X';
    }
  }
  return glyph;
}

// The row bytes 60h five times, 62h, 7Eh, 00h.
const GlyphBits kExample = Glyph({
    ".XX.....",
    ".XX.....",
    ".XX.....",
    ".XX.....",
    ".XX.....",
    ".XX...X.",
    ".XXXXXX.",
    "........",
});

// Its block at scale 1, line by line: glyph column k = 1 to 8, and in each line the cells for
// rows 8 down to 1, b a blank cell and # the cell pattern.
const std::vector<BytesView> kExampleCells = {
    "bbbbbbbb", "b#######", "b#######", "b#bbbbbb", "b#bbbbbb", "b#bbbbbb", "b##bbbbb", "bbbbbbbb",
};

// The lines of a block drawn as `cells` at `scale`, with `pattern` as the pattern string: each
// line `scale` times, after the margin that centres the banner in 72 columns, then the empty line.
std::vector<Bytes> ExpectedLines(const std::vector<BytesView>& cells, int scale,
                                 BytesView pattern) {
  const auto copies = static_cast<std::size_t>(3 * scale);
  Bytes dot;
  for (std::size_t copy = 0; copy < copies; ++copy) dot += pattern;
  std::vector<Bytes> lines;
  for (const BytesView line : cells) {
    Bytes text(static_cast<std::size_t>((3 - scale) * 12), ' ');
    for (const char cell : line) text += cell == '#' ? dot : Bytes(copies, ' ');
    for (int copy = 0; copy < scale; ++copy) lines.push_back(text);
  }
  lines.emplace_back();
  return lines;
}

Bytes Render(int scale, std::optional<BytesView> fill, const GlyphBits& glyph, char character) {
  BannerLines lines(scale, fill);
  FileBytes file;
  lines.WriteCharacter(file, glyph, character);
  return file.bytes;
}

TEST(BannerLines, TheWorkedExampleIsNineLinesOf402Bytes) {
  const Bytes block = Render(1, "#", kExample, 'x');
  EXPECT_EQ(block.size(), 402u);
  const std::vector<Bytes> lines = SplitLines(block);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], Bytes(48, ' '));
  EXPECT_EQ(lines[1], Bytes(27, ' ') + Bytes(21, '#'));
  EXPECT_EQ(lines[6], Bytes(27, ' ') + Bytes(6, '#') + Bytes(15, ' '));
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines, ExpectedLines(kExampleCells, 1, "#"));
}

struct ScaleCase {
  int scale;
  std::size_t bytes;  // of the block
  std::size_t lines;  // the empty one included
  std::size_t width;  // of a dot line before its CR LF
};

class BannerLinesAtScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(BannerLinesAtScale, RepeatEachLineAndWidenEachCellByTheScale) {
  const ScaleCase& c = GetParam();
  const Bytes block = Render(c.scale, "#", kExample, 'x');
  EXPECT_EQ(block.size(), c.bytes);
  // What a reader of banner files works back from them: a one-byte fill's letter is as long
  // whatever its ink, and its lines give its scale.
  EXPECT_EQ(block.size(), FullBannerFileBytes(1, c.scale, 1));
  const std::vector<Bytes> lines = SplitLines(block);
  ASSERT_EQ(lines.size(), c.lines);
  EXPECT_EQ(ScaleOfLetterLines(lines.size() - 1), c.scale);
  for (std::size_t line = 0; line + 1 < lines.size(); ++line) {
    EXPECT_EQ(lines[line].size(), c.width) << "line " << line + 1;
  }
  EXPECT_EQ(lines, ExpectedLines(kExampleCells, c.scale, "#"));
}

INSTANTIATE_TEST_SUITE_P(Scales, BannerLinesAtScale,
                         testing::Values(ScaleCase{1, 402, 9, 48}, ScaleCase{2, 994, 17, 60},
                                         ScaleCase{3, 1778, 25, 72}),
                         [](const auto& instance) {
                           return "Scale" + std::to_string(instance.param.scale);
                         });

// A key that gives two bytes (a zero byte and F1's scan code) is the pattern string whole: both
// bytes in every copy, so a dot cell is twice as long as a blank one.
TEST(BannerLines, ATwoByteFillKeyIsWrittenWholeInEveryCopy) {
  const BytesView f1("\0;", 2);
  const std::vector<Bytes> lines = SplitLines(Render(1, f1, kExample, 'x'));
  ASSERT_EQ(lines.size(), 9u);
  Bytes dots;
  for (int copy = 0; copy < 21; ++copy) dots.append(f1);
  EXPECT_EQ(lines[1], Bytes(27, ' ') + dots);
  EXPECT_EQ(lines[0], Bytes(48, ' '));  // blank cells stay three blanks
  EXPECT_EQ(lines, ExpectedLines(kExampleCells, 1, f1));
}

// As entered, each block is drawn with its own character, control bytes included; one renderer
// serves the whole text, so the pattern follows the character.
TEST(BannerLines, AsEnteredEachBlockIsMadeOfItsOwnCharacter) {
  BannerLines lines(2, std::nullopt);
  FileBytes file;
  lines.WriteCharacter(file, kExample, 'A');
  const Bytes first = file.bytes;
  file.bytes.clear();
  lines.WriteCharacter(file, kExample, '\t');
  EXPECT_EQ(SplitLines(first), ExpectedLines(kExampleCells, 2, "A"));
  EXPECT_EQ(SplitLines(file.bytes), ExpectedLines(kExampleCells, 2, "\t"));
}

}  // namespace
}  // namespace orivane
