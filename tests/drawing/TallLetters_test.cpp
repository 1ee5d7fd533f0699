// Letters of a font taller than ours: the picture request says how many dots a line has and how
// large a dot is, and the grid takes every dot, not only our font's eight.
#include <gtest/gtest.h>

#include "drawing/BannerGrid.h"
#include "drawing/DrawingFixtures.h"
#include "engine/BannerLines.h"
#include "engine/GlyphImage.h"

namespace orivane::drawing {
namespace {

using fixtures::LineSink;

// A glyph 16 rows high and `width` wide whose dot (k, j) is ink where k + j is odd.
GlyphImage Checkered(int width) {
  GlyphImage glyph(width, 16);
  for (int k = 1; k <= width; ++k) {
    for (int j = 1; j <= 16; ++j) glyph(k, j) = static_cast<std::uint8_t>((k + j) % 2);
  }
  return glyph;
}

TEST(TallLetters, EveryDotOfALineIsRead) {
  for (const int scale : {1, 2, 3}) {
    BannerLines banner(scale, "#", 16);
    LineSink sink;
    banner.WriteCharacter(sink, Checkered(8), '#');
    banner.WriteCharacter(sink, Checkered(16), '#');
    sink.lines.pop_back();
    const BannerGrid grid = ReadBannerGrid(sink.lines, 16, scale);
    EXPECT_EQ(grid.scale, scale);
    EXPECT_EQ(grid.margin, scale == 1 ? 12u : 0u);
    EXPECT_EQ(grid.columns, 48u * static_cast<unsigned>(scale));
    ASSERT_EQ(grid.blocks.size(), 2u);
    EXPECT_EQ(grid.blocks[1].count, 16u * static_cast<unsigned>(scale)) << "16 columns";
    for (const BannerBlock& block : grid.blocks) {
      for (std::size_t row = 0; row < block.count; ++row) {
        const int k = static_cast<int>(row) / scale + 1;
        const std::uint64_t dots =
            LetterLineDots(PictureBytes(sink.lines[block.first + row], grid), grid, block.wide);
        for (int dot = 0; dot < 16; ++dot) {
          // Bit 0 is the leftmost dot of the line: the glyph's bottom row.
          EXPECT_EQ((dots >> dot) & 1, static_cast<std::uint64_t>((k + 16 - dot) % 2))
              << "scale " << scale << " line " << row << " dot " << dot;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orivane::drawing
