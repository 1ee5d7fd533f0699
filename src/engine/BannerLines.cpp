/*
 * Prepares the pieces of a banner line once, for the renderer to hand on.
 */
#include "engine/BannerLines.h"

#include "text/Bytes.h"

namespace orivane {

namespace {

Bytes Repeated(std::string_view pattern, int copies) {
  Bytes repeated;
  repeated.reserve(pattern.size() * static_cast<std::size_t>(copies));
  for (int copy = 0; copy < copies; ++copy) repeated.append(pattern);
  return repeated;
}

}  // namespace

// Margin plus half the glyph is 36 cells at every scale: 24 + 12 at scale 1, 0 + 36 at scale 3.
BannerLines::BannerLines(int scale, std::optional<std::string_view> fill)
    : scale_(scale),
      asEntered_(!fill),
      margin_(Blanks((3 - scale) * 12)),
      blankCell_(Blanks(3 * scale)),
      cellPattern_(asEntered_ ? Blanks(3 * scale) : Repeated(*fill, 3 * scale)) {}

}  // namespace orivane
