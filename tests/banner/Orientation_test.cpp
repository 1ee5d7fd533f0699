#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "banner/GlyphSource.h"
#include "banner/RenderBanner.h"
#include "support/BannerTestSupport.h"
#include "support/BytesTesting.h"
#include "support/HeadlessConsole.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::HeadlessConsole;
using support::ReadBannerFile;
using support::SplitLines;
using support::TemporaryDirectory;

// The dots of one block of a scale-1 banner: which of its eight lines and which of their eight
// cells hold the cell pattern.
struct BlockDots {
  std::array<int, 8> perLine{};
  std::array<int, 8> perCell{};

  int Count() const { return std::accumulate(perLine.begin(), perLine.end(), 0); }
  static double Mean(const std::array<int, 8>& counts) {
    double sum = 0;
    for (int i = 0; i < 8; ++i) sum += i * counts[static_cast<std::size_t>(i)];
    return sum / std::accumulate(counts.begin(), counts.end(), 0);
  }
  int FirstCell() const {
    return static_cast<int>(
        std::find_if(perCell.begin(), perCell.end(), [](int n) { return n > 0; }) -
        perCell.begin());
  }
  int LastCell() const {
    return 7 - static_cast<int>(
                   std::find_if(perCell.rbegin(), perCell.rend(), [](int n) { return n > 0; }) -
                   perCell.rbegin());
  }
  // The lines holding the most dots: a bracket's upright stroke.
  std::vector<int> StrokeLines() const {
    const int most = *std::max_element(perLine.begin(), perLine.end());
    std::vector<int> stroke;
    for (int line = 0; line < 8; ++line) {
      if (perLine[static_cast<std::size_t>(line)] == most) stroke.push_back(line);
    }
    return stroke;
  }
  std::vector<int> OtherDottedLines() const {
    const std::vector<int> stroke = StrokeLines();
    std::vector<int> others;
    for (int line = 0; line < 8; ++line) {
      if (perLine[static_cast<std::size_t>(line)] > 0 &&
          std::find(stroke.begin(), stroke.end(), line) == stroke.end()) {
        others.push_back(line);
      }
    }
    return others;
  }
};

// Judged by effect with our real font, whatever its glyphs look like in detail: a low line lies at
// the start of the lines and a circumflex at their end (the letters' tops point to the line ends),
// and a left bracket's upright comes before its bars, a right bracket's after them (the letters'
// left sides come first).
TEST(RenderBannerOrientationTest, LettersLieTurnedAQuarterTurnClockwise) {
  TemporaryDirectory dir{TemporaryDirectory::kMoveIn};
  HeadlessConsole headless;
  orivane::Run run(*headless.console);
  run.settings = {"#", 1, "TURN.BAN", "PRINT TURN.BAN"};
  run.bannerFile.OpenBannerFile(run.settings.fileName);
  SelectFont(run);
  run.bannerText = "_^[]";
  RenderBanner(run);
  run.bannerFile.CloseBannerFile();
  const std::vector<Bytes> lines = SplitLines(ReadBannerFile("TURN.BAN"));
  ASSERT_EQ(lines.size(), 4u * 9u);

  std::array<BlockDots, 4> blocks;
  for (std::size_t block = 0; block < 4; ++block) {
    for (std::size_t line = 0; line < 8; ++line) {
      const Bytes& text = lines[block * 9 + line];
      for (std::size_t cell = 0; cell < 8; ++cell) {
        if (text.substr(24 + 3 * cell, 3) != "###") continue;
        ++blocks[block].perLine[line];
        ++blocks[block].perCell[cell];
      }
    }
  }
  for (const BlockDots& dots : blocks) ASSERT_GT(dots.Count(), 0) << "a glyph without dots";
  const BlockDots& low = blocks[0];
  const BlockDots& circumflex = blocks[1];
  const BlockDots& left = blocks[2];
  const BlockDots& right = blocks[3];

  EXPECT_LT(low.LastCell(), circumflex.FirstCell());
  EXPECT_LT(BlockDots::Mean(low.perCell), 3.5) << "'_' belongs at the start of the lines";
  EXPECT_GT(BlockDots::Mean(circumflex.perCell), 3.5) << "'^' belongs at the end of the lines";

  ASSERT_FALSE(left.OtherDottedLines().empty());
  ASSERT_FALSE(right.OtherDottedLines().empty());
  EXPECT_LT(left.StrokeLines().back(), left.OtherDottedLines().front())
      << "'[' belongs in the first lines of its block";
  EXPECT_GT(right.StrokeLines().front(), right.OtherDottedLines().back())
      << "']' belongs in the last lines of its block";
  EXPECT_LT(BlockDots::Mean(left.perLine), BlockDots::Mean(right.perLine));
}

}  // namespace
}  // namespace orivane
