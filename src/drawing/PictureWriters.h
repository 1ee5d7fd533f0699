#pragma once

#include <string>
#include <vector>

#include "drawing/BannerGrid.h"
#include "drawing/FdSink.h"
#include "drawing/PictureLayout.h"

namespace orivane::drawing {

// A written picture: empty when done, else what went wrong (a write's failure is in the sink).
using WriteProblem = std::string;

WriteProblem WritePdf(const std::vector<std::string>& lines, const BannerGrid& grid,
                      const PictureLayout& layout, FdSink& sink);
WriteProblem WriteSvg(const std::vector<std::string>& lines, const BannerGrid& grid,
                      const PictureLayout& layout, FdSink& sink);

// The pixels a PNG of the layout's one page has at `dpi`, across and down.
struct PixelSize {
  double width = 0;
  double length = 0;
};
PixelSize PngSize(const PictureLayout& layout, int dpi);
// The most pixels a PNG is long, and across (what one band of cairo's pixels may be).
inline constexpr double kLongestPng = 1000000;
inline constexpr double kWidestPng = 32767;

WriteProblem WritePng(const std::vector<std::string>& lines, const BannerGrid& grid,
                      const PictureLayout& layout, int dpi, FdSink& sink);

}  // namespace orivane::drawing
