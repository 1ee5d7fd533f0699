#pragma once

#include <vector>

#include "drawing/BannerGrid.h"
#include "drawing/InkOutlines.h"

namespace orivane::drawing {

// The areas of ink of a letter drawn solid, in dots: x across in dots of DotWidth() bytes, y down
// in lines. Each area is its outline and its holes', to be filled under the even-odd rule, so
// that a cutter follows one shape an area.
std::vector<std::vector<Outline>> SolidAreas(const OrivaneLetter& letter, const BannerGrid& grid,
                                             bool wide);

// The dots of a solid letter's line, the leftmost as bit 0: the grid's `rows` of them.
std::uint64_t SolidLine(const OrivaneLetter& letter, std::size_t row, const BannerGrid& grid,
                        bool wide);

}  // namespace orivane::drawing
