#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "drawing/BannerGrid.h"
#include "drawing/BannerView.h"

namespace orivane::drawing {

// Where the letters go, in points. A letter's byte is 1/10 inch across and its line 1/6 inch
// down, as on the text printed at 10 characters and 6 lines an inch, times `zoom`.
inline constexpr double kColumnWidth = 7.2;
inline constexpr double kLineHeight = 12;
inline constexpr double kSideMargin = 18;
inline constexpr double kEndMargin = 36;
// The longest page most PDF readers take: 200 inches.
inline constexpr double kLongestPage = 200 * 72;

// What the layout is asked for.
struct LayoutChoice {
  std::optional<bool> solid;  // none: solid where the banner's fill is a block or a shade
  bool fit = false;           // the letters as wide as the printable width
  bool strip = false;         // one strip as wide as the sheet, cut into pages of 200 inches
  // What the printer cannot reach at each edge of the sheet, in points: the letters, the page
  // numbers and the marks stay inside what is left.
  double marginLeft = 0;
  double marginRight = 0;
  double marginTop = 0;
  double marginBottom = 0;
};

struct PlacedPage {
  double width = 0;
  double length = 0;
  std::size_t first = 0;  // the entries [first, end) of the banner's sequence
  std::size_t end = 0;
  std::size_t firstLine = 0;  // the banner line at the top of the letters
  std::size_t lines = 0;      // from the first letter's top to the last one's foot
};

struct PictureLayout {
  double zoom = 1;
  double left = 0;  // the left edge of the letters
  double top = kEndMargin;
  double width = 0;  // of the letters
  bool solid = false;
  bool numbered = false;  // more than one page: page numbers and marks where sheets meet
  // Where a page's number goes: its top this far above the sheet's foot, its right end this far
  // from the sheet's right edge, inside what the printer can print.
  double numberTop = kEndMargin / 2 + 4;
  double numberRight = kSideMargin;
  // What the printer reaches across the sheet: the marks where sheets meet stop at its edges.
  double reachLeft = 0;
  double reachRight = 0;  // from the sheet's left edge; 0: the sheet's width
  std::vector<PlacedPage> pages;

  double LineHeight() const { return kLineHeight * zoom; }
};

// The layout of `banner` for `choice` on a sheet `sheetWidth` by `sheetLength`: paged, whole
// letters on every page; or a strip as long as the banner, cut between letters into pages of at
// most 200 inches unless `oneStrip` (a picture that is one page whatever its length).
PictureLayout LayOut(const BannerView& banner, const BannerGrid& grid, const LayoutChoice& choice,
                     double sheetWidth, double sheetLength, bool oneStrip);

// Walks the letters of a page in order with the line each begins on; letters of no lines (empty
// lines) are passed over. `visit(const OrivaneLetter&, std::uint32_t distinct, std::size_t line)`.
template <typename Visit>
void EachLetter(const BannerView& banner, const PlacedPage& page, Visit&& visit) {
  std::size_t line = page.firstLine;
  for (std::size_t entry = page.first; entry < page.end; ++entry) {
    const std::uint32_t distinct = banner.sequence[entry];
    const OrivaneLetter& letter = banner.letters[distinct];
    if (letter.down > 0) visit(letter, distinct, line);
    line += letter.down + 1;
  }
}

}  // namespace orivane::drawing
