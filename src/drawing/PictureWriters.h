#pragma once

#include <array>
#include <string>
#include <string_view>

#include "drawing/BannerGrid.h"
#include "drawing/BannerView.h"
#include "drawing/ByteGlyphs.h"
#include "drawing/FdSink.h"
#include "drawing/PictureLayout.h"

namespace orivane::drawing {

// A written picture: empty when done, else what went wrong (a write's failure is in the sink).
using WriteProblem = std::string;

// What every writer draws from.
struct Drawing {
  const BannerView& banner;
  const BannerGrid& grid;
  const PictureLayout& layout;
  const std::array<ByteGlyph, 256>& glyphs;
  std::string_view title;  // UTF-8: a PDF's /Title
};

WriteProblem WritePdf(const Drawing& drawing, FdSink& sink);
WriteProblem WriteSvg(const Drawing& drawing, FdSink& sink);

// The pixels a PNG of the layout's one page has at `dpi`, across and down.
struct PixelSize {
  double width = 0;
  double length = 0;
};
PixelSize PngSize(const PictureLayout& layout, int dpi);
// The most pixels a PNG is long, and across.
inline constexpr double kLongestPng = 1000000;
inline constexpr double kWidestPng = 32767;

WriteProblem WritePng(const Drawing& drawing, int dpi, FdSink& sink);

}  // namespace orivane::drawing
