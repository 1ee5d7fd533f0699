#include "drawing/PictureLayout.h"

#include <algorithm>
#include <cmath>

namespace orivane::drawing {

namespace {

// A page number's height, and the room between it and the letters above it.
constexpr double kNumberHeight = kLineHeight * 2 / 3;
constexpr double kNumberGap = kEndMargin / 2 - kNumberHeight / 2;

// Whole letters a page: each page takes letters while they fit in `room` lines (a letter taller
// than a page has one to itself).
void FillPages(const BannerView& banner, PictureLayout& layout, double sheetWidth,
               double sheetLength, std::size_t room, bool strip) {
  const double lineHeight = layout.LineHeight();
  std::size_t entry = 0;
  std::size_t line = 0;
  const std::size_t count = banner.sequence.size();
  // Empty lines before a letter belong to no page.
  const auto skipEmpty = [&]() {
    while (entry < count && banner.At(entry).down == 0) {
      ++line;
      ++entry;
    }
  };
  skipEmpty();
  do {
    PlacedPage page;
    page.width = sheetWidth;
    page.first = entry;
    page.firstLine = line;
    std::size_t end = entry;
    std::size_t endLine = line;
    while (entry < count) {
      const OrivaneLetter& letter = banner.At(entry);
      const std::size_t lines = line + letter.down - page.firstLine;
      if (letter.down > 0) {
        if (lines > room && entry > page.first) break;
        page.lines = lines;
      }
      line += letter.down + 1;
      ++entry;
      if (letter.down > 0) {
        end = entry;
        endLine = line;
      }
    }
    // Empty lines after a page's last letter are the next page's to pass over.
    entry = end;
    line = endLine;
    page.end = end;
    page.length =
        strip ? static_cast<double>(page.lines) * lineHeight + 2 * kEndMargin : sheetLength;
    layout.pages.push_back(page);
    skipEmpty();
  } while (entry < count);
}

}  // namespace

PictureLayout LayOut(const BannerView& banner, const BannerGrid& grid, const LayoutChoice& choice,
                     double sheetWidth, double sheetLength, bool oneStrip) {
  PictureLayout layout;
  layout.solid = choice.solid.value_or(grid.blockFill);
  // Our margins, or the printer's where it cannot print as near the edge. The page number sits
  // above the printer's foot margin, and the letters keep clear of it.
  const double leftEdge = std::max(kSideMargin, choice.marginLeft);
  const double rightEdge = std::max(kSideMargin, choice.marginRight);
  layout.numberTop = std::max(layout.numberTop, choice.marginBottom + kNumberHeight);
  layout.numberRight = rightEdge;
  layout.reachLeft = choice.marginLeft;
  layout.reachRight = sheetWidth - choice.marginRight;
  layout.top = std::max(kEndMargin, choice.marginTop);
  const double foot = std::max(kEndMargin, layout.numberTop + kNumberGap);
  const double printable = std::max(sheetWidth - leftEdge - rightEdge, 1.0);
  const std::size_t columns =
      layout.solid ? static_cast<std::size_t>(grid.rows) * grid.DotWidth() : grid.columns;
  const double natural = static_cast<double>(columns) * kColumnWidth;
  // Letters wider than the sheet (a two-byte fill at scale 3) are made to fit it.
  layout.zoom = choice.fit ? printable / natural : std::min(1.0, printable / natural);

  const bool strip = oneStrip || choice.strip;
  // A sheet shorter than its margins still holds its letters, however small.
  const double pageRoom =
      std::max(1.0, strip ? kLongestPage - 2 * kEndMargin
                          : std::min(sheetLength, kLongestPage) - layout.top - foot);
  if (!oneStrip && grid.tallest > 0) {
    // A letter always fits a page whole.
    layout.zoom =
        std::min(layout.zoom, pageRoom / (static_cast<double>(grid.tallest) * kLineHeight));
  }
  layout.width = natural * layout.zoom;
  layout.left = leftEdge + (printable - layout.width) / 2;

  const std::size_t room =
      oneStrip ? static_cast<std::size_t>(-1)
               : static_cast<std::size_t>(std::floor(pageRoom / layout.LineHeight() + 1e-9));
  FillPages(banner, layout, sheetWidth, sheetLength, room, strip);
  layout.numbered = layout.pages.size() > 1;
  return layout;
}

}  // namespace orivane::drawing
