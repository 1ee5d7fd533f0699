/*
 * Makes the byte strings that WriteCharacter hands to its sink, sized from scale and glyph height.
 */
#include "engine/BannerLines.h"

#include "text/Bytes.h"

namespace orivane {

namespace {

Bytes Repeated(BytesView pattern, int copies) {
  Bytes repeated;
  repeated.reserve(pattern.size() * static_cast<std::size_t>(copies));
  for (int copy = 0; copy < copies; ++copy) repeated.append(pattern);
  return repeated;
}

}  // namespace

// As entered, the cell starts as blanks purely for its length, which WriteCharacter keeps when
// refilling it.
BannerLines::BannerLines(int scale, std::optional<BytesView> fill, int rows)
    : scale_(scale),
      asEntered_(!fill),
      margin_(Blanks(LeftMargin(scale, rows))),
      blankCell_(Blanks(DotWidth(scale))),
      cellPattern_(asEntered_ ? Blanks(DotWidth(scale)) : Repeated(*fill, DotWidth(scale))) {}

}  // namespace orivane
