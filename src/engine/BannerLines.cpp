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

int BannerLines::LeftMargin(int scale, int rows) {
  constexpr int kWidest = 72;
  const int letter = 3 * scale * rows;
  return letter >= kWidest ? 0 : (kWidest - letter) / 2;
}

BannerLines::BannerLines(int scale, std::optional<BytesView> fill, int rows)
    : scale_(scale),
      asEntered_(!fill),
      margin_(Blanks(LeftMargin(scale, rows))),
      blankCell_(Blanks(3 * scale)),
      cellPattern_(asEntered_ ? Blanks(3 * scale) : Repeated(*fill, 3 * scale)) {}

}  // namespace orivane
