#include "drawing/BannerGrid.h"

#include <gtest/gtest.h>

#include "drawing/DrawingFixtures.h"

namespace orivane::drawing {
namespace {

using fixtures::Banner;
using fixtures::GlyphDot;

struct GridCase {
  const char* name;
  int scale;
  std::optional<std::string_view> fill;
  std::size_t margin;
  std::size_t columns;
  bool blockFill;
};

class GridOfABanner : public ::testing::TestWithParam<GridCase> {};

// The scale comes back from a letter's lines, the margin from the scale, even where every line
// of the banner begins with more blanks (a hyphen's bottom rows are blank).
TEST_P(GridOfABanner, HasTheScaleMarginAndWidthItWasWrittenWith) {
  const GridCase& c = GetParam();
  const std::vector<std::string> lines = Banner("-_-", c.scale, c.fill);
  const BannerGrid grid = ReadBannerGrid(lines);
  EXPECT_EQ(grid.scale, c.scale);
  EXPECT_EQ(grid.margin, c.margin);
  EXPECT_EQ(grid.columns, c.columns);
  EXPECT_EQ(grid.blockFill, c.blockFill);
  ASSERT_EQ(grid.blocks.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(grid.blocks[i].first, i * (8 * static_cast<std::size_t>(c.scale) + 1));
    EXPECT_EQ(grid.blocks[i].count, 8 * static_cast<std::size_t>(c.scale));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridOfABanner,
    testing::Values(GridCase{"Scale1Hash", 1, "#", 24, 24, false},
                    GridCase{"Scale2AsEntered", 2, std::nullopt, 12, 48, false},
                    GridCase{"Scale3Block", 3, "\xDB", 0, 72, true},
                    GridCase{"Scale1Shade", 1, "\xB0", 24, 24, true},
                    GridCase{"Scale2Shade", 2, "\xB2", 12, 48, true},
                    // Two bytes a copy: a line with a dot is longer than eight dots (no line
                    // of these glyphs has two).
                    GridCase{"Scale1TwoByteFill", 1, std::string_view("\0;", 2), 24, 27, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Every line's dots are the glyph's: line k of a letter is glyph column k, bottom row first.
TEST(LineDots, AreTheGlyphsDotsWhateverTheFill) {
  for (const std::optional<std::string_view> fill :
       {std::optional<std::string_view>("#"), std::optional<std::string_view>(),
        std::optional<std::string_view>(std::string_view("\0;", 2))}) {
    for (int scale = 1; scale <= 3; ++scale) {
      const std::vector<std::string> lines = Banner("A&", scale, fill);
      const BannerGrid grid = ReadBannerGrid(lines);
      for (std::size_t b = 0; b < grid.blocks.size(); ++b) {
        const BannerBlock& block = grid.blocks[b];
        const auto code = static_cast<std::uint8_t>("A&"[b]);
        for (std::size_t row = 0; row < block.count; ++row) {
          const int k = static_cast<int>(row) / scale + 1;
          const std::uint8_t dots =
              LineDots(PictureBytes(lines[block.first + row], grid), grid, block.wide);
          for (int dot = 0; dot < 8; ++dot) {
            EXPECT_EQ((dots >> dot) & 1, GlyphDot(code, k, 8 - dot) ? 1 : 0)
                << "scale " << scale << " letter " << b << " line " << row << " dot " << dot;
          }
        }
      }
    }
  }
}

TEST(ReadBannerGrid, TakesAFileThatIsNoBanner) {
  const BannerGrid empty = ReadBannerGrid({});
  EXPECT_TRUE(empty.blocks.empty());
  const BannerGrid odd = ReadBannerGrid({"  ab", "", "", "   c", "  d"});
  ASSERT_EQ(odd.blocks.size(), 2u);
  EXPECT_EQ(odd.margin, 2u) << "the blanks every line shares";
  EXPECT_EQ(odd.blocks[1].first, 3u);
  EXPECT_EQ(odd.blocks[1].count, 2u);
}

}  // namespace
}  // namespace orivane::drawing
