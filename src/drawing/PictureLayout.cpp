#include "drawing/PictureLayout.h"

#include <algorithm>
#include <cmath>

namespace orivane::drawing {

namespace {

// A page number's height, and the room between it and the letters above it.
constexpr double kNumberHeight = kLineHeight * 2 / 3;
constexpr double kNumberGap = kEndMargin / 2 - kNumberHeight / 2;

std::size_t BlockEnd(const BannerBlock& block) { return block.first + block.count; }

// Whole letters a page: each page takes letters while they fit in `room` lines (a letter taller
// than a page has one to itself).
void FillPages(const BannerGrid& grid, PictureLayout& layout, double sheetWidth,
               double sheetLength, std::size_t room, bool strip) {
  const double lineHeight = layout.LineHeight();
  std::size_t block = 0;
  do {
    PlacedPage page;
    page.width = sheetWidth;
    page.firstBlock = block;
    page.firstLine = block < grid.blocks.size() ? grid.blocks[block].first : 0;
    while (block < grid.blocks.size()) {
      const std::size_t lines = BlockEnd(grid.blocks[block]) - page.firstLine;
      if (lines > room && block > page.firstBlock) break;
      page.lines = lines;
      ++block;
    }
    page.endBlock = block;
    page.length = strip ? static_cast<double>(page.lines) * lineHeight + 2 * kEndMargin
                        : sheetLength;
    layout.pages.push_back(page);
  } while (block < grid.blocks.size());
}

}  // namespace

PictureLayout LayOut(const BannerGrid& grid, const PictureRequest& request, double sheetWidth,
                     double sheetLength, bool oneStrip) {
  PictureLayout layout;
  layout.solid = request.solid.value_or(grid.blockFill);
  // Our margins, or the printer's where it cannot print as near the edge. The page number sits
  // above the printer's foot margin, and the letters keep clear of it.
  const double leftEdge = std::max(kSideMargin, request.marginLeft);
  const double rightEdge = std::max(kSideMargin, request.marginRight);
  layout.numberTop = std::max(layout.numberTop, request.marginBottom + kNumberHeight);
  layout.numberRight = rightEdge;
  layout.reachLeft = request.marginLeft;
  layout.reachRight = sheetWidth - request.marginRight;
  layout.top = std::max(kEndMargin, request.marginTop);
  const double foot = std::max(kEndMargin, layout.numberTop + kNumberGap);
  const double printable = std::max(sheetWidth - leftEdge - rightEdge, 1.0);
  const std::size_t columns = layout.solid ? 8 * grid.DotWidth() : grid.columns;
  const double natural = static_cast<double>(columns) * kColumnWidth;
  // Letters wider than the sheet (a two-byte fill at scale 3) are made to fit it.
  layout.zoom = request.fit ? printable / natural : std::min(1.0, printable / natural);

  const bool strip = oneStrip || request.strip;
  const double pageRoom = strip ? kLongestPage - 2 * kEndMargin
                                : std::min(sheetLength, kLongestPage) - layout.top - foot;
  std::size_t tallest = 0;
  for (const BannerBlock& block : grid.blocks) tallest = std::max(tallest, block.count);
  if (!oneStrip && tallest > 0) {
    // A letter always fits a page whole.
    layout.zoom = std::min(layout.zoom, pageRoom / (static_cast<double>(tallest) * kLineHeight));
  }
  layout.width = natural * layout.zoom;
  layout.left = leftEdge + (printable - layout.width) / 2;

  const std::size_t room =
      oneStrip ? static_cast<std::size_t>(-1)
               : static_cast<std::size_t>(std::floor(pageRoom / layout.LineHeight() + 1e-9));
  FillPages(grid, layout, sheetWidth, sheetLength, room, strip);
  layout.numbered = layout.pages.size() > 1;
  return layout;
}

}  // namespace orivane::drawing
