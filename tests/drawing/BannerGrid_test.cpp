#include "drawing/BannerGrid.h"

#include <gtest/gtest.h>

#include "banner/file/LeftMargin.h"
#include "drawing/DrawingFixtures.h"
#include "support/BytesTesting.h"

namespace orivane::drawing {
namespace {

using fixtures::BannerLinesOf;
using fixtures::GlyphDot;
using fixtures::Viewed;

struct GridCase {
  const char* name;
  int scale;
  std::optional<BytesView> fill;
  std::size_t margin;
  std::size_t columns;
  bool blockFill;
};

class GridOfABanner : public ::testing::TestWithParam<GridCase> {};

// The scale comes back from a letter's lines, the margin from the scale, even where every line
// of the banner begins with more blanks (a hyphen's bottom rows are blank).
TEST_P(GridOfABanner, HasTheScaleMarginAndWidthItWasWrittenWith) {
  const GridCase& c = GetParam();
  const Viewed banner(BannerLinesOf("-_-", c.scale, c.fill));
  const BannerGrid grid = ReadBannerGrid(banner.view);
  EXPECT_EQ(grid.scale, c.scale);
  EXPECT_EQ(grid.margin, c.margin);
  EXPECT_EQ(grid.columns, c.columns);
  EXPECT_EQ(grid.blockFill, c.blockFill);
  EXPECT_EQ(grid.tallest, 8 * static_cast<std::size_t>(c.scale));
  ASSERT_EQ(banner.view.sequence.size(), 3u);
  EXPECT_EQ(banner.view.letters.size(), 2u) << "the two hyphens are one letter";
  EXPECT_EQ(banner.view.sequence[0], banner.view.sequence[2]);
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
                    GridCase{"Scale1TwoByteFill", 1, BytesView("\0;", 2), 24, 27, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Every line's dots are the glyph's: line k of a letter is glyph column k, bottom row first.
TEST(LineDots, AreTheGlyphsDotsWhateverTheFill) {
  for (const std::optional<BytesView> fill :
       {std::optional<BytesView>("#"), std::optional<BytesView>(),
        std::optional<BytesView>(BytesView("\0;", 2))}) {
    for (int scale = 1; scale <= 3; ++scale) {
      const Viewed banner(BannerLinesOf("A&", scale, fill));
      const BannerGrid grid = ReadBannerGrid(banner.view);
      ASSERT_EQ(banner.view.sequence.size(), 2u);
      for (std::size_t b = 0; b < 2; ++b) {
        const std::uint32_t distinct = banner.view.sequence[b];
        const OrivaneLetter& letter = banner.view.letters[distinct];
        const auto code = static_cast<std::uint8_t>("A&"[b]);
        for (std::size_t row = 0; row < letter.down; ++row) {
          const int k = static_cast<int>(row) / scale + 1;
          const std::uint8_t dots =
              LineDots(LetterLine(letter, row, grid.margin), grid, grid.wide[distinct]);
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
  const Viewed empty(std::vector<Bytes>{});
  EXPECT_EQ(ReadBannerGrid(empty.view).tallest, 0u);
  const Viewed odd({"  ab", "", "", "   c", "  d"});
  const BannerGrid grid = ReadBannerGrid(odd.view);
  EXPECT_EQ(grid.margin, 2u) << "the blanks every line shares";
  // The first letter, an empty line more, the second letter of two lines.
  ASSERT_EQ(odd.view.sequence.size(), 3u);
  EXPECT_EQ(odd.view.At(0).down, 1u);
  EXPECT_EQ(odd.view.At(1).down, 0u);
  EXPECT_EQ(odd.view.At(2).down, 2u);
  EXPECT_EQ(odd.view.At(2).across, 4u) << "the longer line's length";
  EXPECT_EQ(LetterLine(odd.view.At(2), 0, 0), "   c");
  EXPECT_EQ(LetterLine(odd.view.At(2), 1, 0), "  d");
}

// A file not written as a banner: its picture leaves out the margin its printed text does, byte 0
// a blank as it shows, and a line of blanks alone keeping one.
TEST(ReadBannerGrid, LeavesOutTheMarginThePrintedTextDoes) {
  const std::vector<Bytes> lines{"\0\0  #"_bytes, " \0 ##"_bytes, "   ", "     #"};
  LeftMarginCount printed;
  for (const Bytes& line : lines) printed.AddLine(line);
  const Viewed odd(lines);
  EXPECT_EQ(ReadBannerGrid(odd.view).margin, printed.Columns());
  EXPECT_EQ(ReadBannerGrid(odd.view).margin, 2u);
}

}  // namespace
}  // namespace orivane::drawing
