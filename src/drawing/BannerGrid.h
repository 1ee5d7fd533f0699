#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "banner/file/BannerGeometry.h"
#include "drawing/BannerView.h"

namespace orivane::drawing {

// The shape of a banner read back from its letters, as the renderer wrote them: the margin every
// line begins with, the size of a dot, the widest and tallest letter. It is found from the
// distinct letters alone.
struct BannerGrid {
  std::size_t margin = 0;    // blanks at the left of every line, not part of the picture
  int scale = 1;             // a dot is 3 x scale bytes across and scale lines down
  int rows = kOwnGlyphRows;  // the dots across a line: the height of the letters' font
  std::size_t columns = 0;   // the picture's width in bytes: the widest line less the margin
  std::size_t tallest = 0;   // the most lines a letter has
  bool blockFill = false;    // every byte with ink is a full block or a shade
  std::vector<bool> wide;    // by distinct letter: some line is longer than eight dots (two bytes)

  std::size_t DotWidth() const { return static_cast<std::size_t>(orivane::DotWidth(scale)); }
};

// `rows` and `scale` as the request gives them (0: our font's 8 rows; a scale read from the
// letters).
BannerGrid ReadBannerGrid(const BannerView& banner, int rows = kOwnGlyphRows, int scale = 0);

// The dots of one line (after the margin), the leftmost as bit 0: a dot is a cell of DotWidth()
// bytes that holds a byte other than a blank; a wide letter's dots are twice as long. A line of
// our own font's letters has eight; one of a taller font's, the grid's `rows`.
std::uint8_t LineDots(std::string_view line, const BannerGrid& grid, bool wide);
std::uint64_t LetterLineDots(std::string_view line, const BannerGrid& grid, bool wide);

}  // namespace orivane::drawing
