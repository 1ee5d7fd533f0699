// Letters of a font taller than ours: the picture request says how many dots a line has and how
// large a dot is, and the grid takes every dot, not only our font's eight.
#include <gtest/gtest.h>

#include "drawing/BannerGrid.h"
#include "drawing/DrawingFixtures.h"
#include "drawing/SolidLetter.h"
#include "engine/BannerLines.h"
#include "engine/GlyphImage.h"

namespace orivane::drawing {
namespace {

using fixtures::LineSink;
using fixtures::Viewed;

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
    const Viewed viewed(sink.lines);
    const BannerGrid grid = ReadBannerGrid(viewed.view, 16, scale);
    EXPECT_EQ(grid.scale, scale);
    EXPECT_EQ(grid.margin, scale == 1 ? 12u : 0u);
    EXPECT_EQ(grid.columns, 48u * static_cast<unsigned>(scale));
    ASSERT_EQ(viewed.view.sequence.size(), 2u);
    EXPECT_EQ(viewed.view.At(1).down, 16u * static_cast<unsigned>(scale)) << "16 columns";
    for (std::size_t entry = 0; entry < 2; ++entry) {
      const std::uint32_t distinct = viewed.view.sequence[entry];
      const OrivaneLetter& letter = viewed.view.letters[distinct];
      for (std::size_t row = 0; row < letter.down; ++row) {
        const int k = static_cast<int>(row) / scale + 1;
        const std::uint64_t dots = SolidLine(letter, row, grid, grid.wide[distinct]);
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
