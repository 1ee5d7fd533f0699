#pragma once

#include <cstdint>
#include <vector>

namespace orivane::drawing {

// A corner of the grid of cells: x across, y down, in cells.
struct Corner {
  int x = 0;
  int y = 0;
  bool operator==(const Corner&) const = default;
};

// A closed outline, its corners in order (the last joins the first), no two edges in a line.
using Outline = std::vector<Corner>;

// A grid of cells, row by row, each inked or not.
struct InkGrid {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;  // width x height, 1 for ink

  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           ink[static_cast<std::size_t>(y) * width + x];
  }
};

// The ink as areas, each 4-connected area of ink one entry: its outer outline and the outlines of
// its holes, to be filled under the even-odd rule. Cells that touch only at a corner are areas
// of their own.
std::vector<std::vector<Outline>> InkAreas(const InkGrid& grid);

}  // namespace orivane::drawing
