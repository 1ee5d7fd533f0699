#include "drawing/PictureLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cp437/Cp437Bytes.h"
#include "drawing/DrawingFixtures.h"

namespace orivane::drawing {
namespace {

using fixtures::BannerLinesOf;
using fixtures::Viewed;

constexpr double kA4Width = 595;
constexpr double kA4Length = 842;

LayoutChoice Request(bool strip = false, bool fit = false) {
  LayoutChoice choice;
  choice.strip = strip;
  choice.fit = fit;
  return choice;
}

// The pages hold whole letters, in order, every letter once, none past the page's foot.
void ExpectWholeLetters(const BannerView& banner, const PictureLayout& layout) {
  // The next letter not yet placed. Each page has to begin exactly there, so a skipped or repeated
  // letter shows up at the page where it happens.
  std::size_t next = 0;
  for (const PlacedPage& page : layout.pages) {
    EXPECT_EQ(page.first, next);
    EXPECT_GT(page.end, page.first) << "a page without a letter";
    next = page.end;
    const double foot = layout.top + static_cast<double>(page.lines) * layout.LineHeight();
    // The small tolerance allows for floating-point rounding when a page is filled right to its
    // end margin.
    EXPECT_LE(foot, page.length - kEndMargin + 1e-6);
    std::size_t lastEnd = 0;
    EachLetter(banner, page, [&](const OrivaneLetter& letter, std::uint32_t, std::size_t line) {
      lastEnd = line + letter.down;
    });
    // A page's lines stop at the end of its last letter, without the empty line that separates it
    // from the next page's first. Both terms count lines from the start of the banner.
    EXPECT_EQ(page.lines, lastEnd - page.firstLine);
  }
  EXPECT_EQ(next, banner.sequence.size());
}

// A banner's layout, as the module makes it.
struct Laid {
  Laid(const std::vector<Bytes>& lines, const LayoutChoice& choice, double width, double length,
       bool oneStrip)
      : banner(lines),
        grid(ReadBannerGrid(banner.view)),
        layout(LayOut(banner.view, grid, choice, width, length, oneStrip)) {}
  // The order of these members matters: grid is read from banner's view, and layout is made from
  // both. The view points into banner, so banner has to live as long as the layout is checked
  // against it.
  Viewed banner;
  BannerGrid grid;
  PictureLayout layout;
};

struct PagedCase {
  int scale;
  std::size_t lettersPerPage;  // on A4: 10.69 inches of 1/6 inch lines
};

class PagedLayout : public ::testing::TestWithParam<PagedCase> {};

TEST_P(PagedLayout, PutsWholeLettersOnEveryPage) {
  const Laid laid(BannerLinesOf("ABCDEFGHIJKLMNOPQRST", GetParam().scale, "#"), Request(), kA4Width,
                  kA4Length, false);
  const PictureLayout& layout = laid.layout;
  ExpectWholeLetters(laid.banner.view, layout);
  EXPECT_EQ(layout.pages.front().end, GetParam().lettersPerPage);
  EXPECT_TRUE(layout.numbered);
  // At their size on the text printed at 10 characters an inch, centred.
  EXPECT_DOUBLE_EQ(layout.zoom, 1);
  // Ten characters an inch make a column 72 / 10 = 7.2 points. At scale 1 the width is 24 * 7.2 =
  // 172.8, which leaves 211.1 points on either side of an A4 sheet.
  EXPECT_DOUBLE_EQ(layout.width, 24 * GetParam().scale * 7.2);
  EXPECT_DOUBLE_EQ(layout.left, (kA4Width - layout.width) / 2);
}

// A letter takes 8 lines per scale step plus one empty line between letters, and 64 lines fit.
// Seven letters at scale 1 need 7 * 9 - 1 = 62 and eight would need 71; three at scale 2 need 50,
// and two at scale 3 need 49.
INSTANTIATE_TEST_SUITE_P(Table, PagedLayout,
                         testing::Values(PagedCase{1, 7}, PagedCase{2, 3}, PagedCase{3, 2}));

// A printer that cannot print near its edges: the letters, centred in what it can print, and the
// page number stay inside that.
struct MarginCase {
  const char* name;
  double left, right, top, bottom;
};

class PrintableMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(PrintableMargins, HoldTheLettersAndThePageNumber) {
  const MarginCase& c = GetParam();
  LayoutChoice request = Request();
  request.marginLeft = c.left;
  request.marginRight = c.right;
  request.marginTop = c.top;
  request.marginBottom = c.bottom;
  // Ten letters of scale 1 exceed the seven an A4 page holds, so there is more than one page and a
  // number to check.
  const Laid laid(BannerLinesOf("ABCDEFGHIJ", 1, "#"), request, kA4Width, kA4Length, false);
  const PictureLayout& layout = laid.layout;
  ASSERT_TRUE(layout.numbered);
  const double number = 8;  // a page number's height
  for (const PlacedPage& page : layout.pages) {
    const double foot = layout.top + static_cast<double>(page.lines) * layout.LineHeight();
    EXPECT_GE(layout.top, c.top);
    // The number lies wholly inside the printable area, below the letters.
    EXPECT_GE(layout.numberTop - number, c.bottom - 1e-9);
    // numberTop is measured up from the bottom edge but foot down from the top, so one has to be
    // turned round before they are compared.
    EXPECT_LE(foot, page.length - layout.numberTop);
    EXPECT_GE(layout.numberRight, c.right);
  }
  // Margins below 18 points count as 18. In the Uneven case the printable width runs from 50 to
  // 595 - 18 = 577, so letters 172.8 wide start at 227.1, with 177.1 points free on each side.
  const double printableLeft = std::max(18.0, c.left);
  const double printableRight = kA4Width - std::max(18.0, c.right);
  EXPECT_NEAR(layout.left - printableLeft, printableRight - (layout.left + layout.width), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintableMargins,
                         testing::Values(MarginCase{"None", 0, 0, 0, 0},
                                         MarginCase{"OfficeHalfInch", 36, 36, 36, 36},
                                         MarginCase{"Uneven", 50, 12, 20, 60},
                                         MarginCase{"Quarter", 18, 18, 18, 18}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(PictureLayout, FitMakesTheLettersAsWideAsThePrintableWidth) {
  const Laid laid(BannerLinesOf("AB", 1, "#"), Request(false, true), kA4Width, kA4Length, false);
  EXPECT_DOUBLE_EQ(laid.layout.width, kA4Width - 2 * kSideMargin);
  ExpectWholeLetters(laid.banner.view, laid.layout);
}

TEST(PictureLayout, LettersWiderThanTheSheetAreMadeToFit) {
  // Two bytes per dot at scale 3: 144 columns, 14.4 inches.
  const Laid laid(BannerLinesOf("M", 3, BytesView("\0;", 2)), Request(), kA4Width, kA4Length,
                  false);
  const PictureLayout& layout = laid.layout;
  // The letters shrink here although fit was not asked for; that choice matters for banners
  // narrower than the sheet, which it enlarges.
  EXPECT_LE(layout.width, kA4Width - 2 * kSideMargin + 1e-9);
  EXPECT_GE(layout.left, kSideMargin - 1e-9);
}

TEST(PictureLayout, AStripIsOnePageAsLongAsTheBanner) {
  const Laid laid(BannerLinesOf("Hello", 3, "#"), Request(true), 612, 792, false);
  const PictureLayout& layout = laid.layout;
  ASSERT_EQ(layout.pages.size(), 1u);
  EXPECT_FALSE(layout.numbered);
  // Five letters of 24 lines with four empty lines between them make 124 lines, or 1488 points,
  // plus both end margins. The sheet length of 792 passed in does not limit a strip.
  EXPECT_DOUBLE_EQ(layout.pages[0].length, (5 * 25 - 1) * 12 + 2 * kEndMargin);
  EXPECT_DOUBLE_EQ(layout.pages[0].width, 612);
}

// Past 200 inches a strip goes on on further pages, each cut between letters.
TEST(PictureLayout, AStripLongerThan200InchesIsCutBetweenLetters) {
  const Laid laid(BannerLinesOf(Bytes(100, 'W'), 3, "#"), Request(true), 612, 792, false);
  const PictureLayout& layout = laid.layout;
  ASSERT_GT(layout.pages.size(), 1u);
  EXPECT_TRUE(layout.numbered);
  ExpectWholeLetters(laid.banner.view, layout);
  for (const PlacedPage& page : layout.pages) EXPECT_LE(page.length, kLongestPage);
  // As many letters as fit: 200 inches less the ends are 1194 lines, which hold 47 letters of 24
  // lines and the empty lines between them.
  EXPECT_EQ(layout.pages[0].end, 47u);
}

TEST(PictureLayout, OneStripIsNeverCut) {
  const Laid laid(BannerLinesOf(Bytes(100, 'W'), 3, "#"), Request(true), 612, 792, true);
  const PictureLayout& layout = laid.layout;
  ASSERT_EQ(layout.pages.size(), 1u);
  // The hundred letters need 2499 lines, or 29988 points, well over the 14400 points in 200
  // inches, yet the last argument keeps them on one page.
  EXPECT_GT(layout.pages[0].length, kLongestPage);
}

TEST(PictureLayout, SolidDefaultsToTheFill) {
  // With solid left unset the fill decides, so the same request gives different answers for a
  // block and for "#". An explicit true or false wins over either fill.
  const LayoutChoice request;
  EXPECT_TRUE(Laid(BannerLinesOf("A", 1, "\xDB"), request, 612, 792, false).layout.solid);
  EXPECT_FALSE(Laid(BannerLinesOf("A", 1, "#"), request, 612, 792, false).layout.solid);
  LayoutChoice told;
  told.solid = true;
  EXPECT_TRUE(Laid(BannerLinesOf("A", 1, "#"), told, 612, 792, false).layout.solid);
  told.solid = false;
  EXPECT_FALSE(Laid(BannerLinesOf("A", 1, "\xDB"), told, 612, 792, false).layout.solid);
}

TEST(PictureLayout, AnEmptyBannerIsOneEmptyPage) {
  const Laid laid({}, Request(), kA4Width, kA4Length, false);
  ASSERT_EQ(laid.layout.pages.size(), 1u);
  // Equal bounds mean a page with no letters. ExpectWholeLetters would fail here, since it wants
  // at least one on each page.
  EXPECT_EQ(laid.layout.pages[0].first, laid.layout.pages[0].end);
}

}  // namespace
}  // namespace orivane::drawing
