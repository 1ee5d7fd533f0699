#pragma once

#include <cstddef>
#include <vector>

#include "drawing/BannerGrid.h"
#include "picture/DrawPicture.h"

namespace orivane::drawing {

// Where the letters go, in points. A letter's byte is 1/10 inch across and its line 1/6 inch
// down, as on the text printed at 10 characters and 6 lines an inch, times `zoom`.
inline constexpr double kColumnWidth = 7.2;
inline constexpr double kLineHeight = 12;
inline constexpr double kSideMargin = 18;
inline constexpr double kEndMargin = 36;
// The longest page most PDF readers take: 200 inches.
inline constexpr double kLongestPage = 200 * 72;

struct PlacedPage {
  double width = 0;
  double length = 0;
  std::size_t firstBlock = 0;  // the blocks [firstBlock, endBlock) of the grid
  std::size_t endBlock = 0;
  std::size_t firstLine = 0;   // the banner line at the top of the letters
  std::size_t lines = 0;       // from the first letter's top to the last one's foot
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

// The layout of `grid` for `request` on a sheet `sheetWidth` by `sheetLength`: paged, whole
// letters on every page; or a strip as long as the banner, cut between letters into pages of at
// most 200 inches unless `oneStrip` (a picture that is one page whatever its length).
PictureLayout LayOut(const BannerGrid& grid, const PictureRequest& request, double sheetWidth,
                     double sheetLength, bool oneStrip);

}  // namespace orivane::drawing
