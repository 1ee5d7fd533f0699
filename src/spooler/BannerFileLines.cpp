/*
 * Gathers lines as bytes arrive; Finish may add a last one before it moves the list out.
 */
#include "spooler/BannerFileLines.h"

namespace orivane {

void BannerFileLines::Feed(BytesView bytes) {
  split_.Feed(bytes, [this](BytesView line) { lines_.emplace_back(line); });
}

std::vector<Bytes> BannerFileLines::Finish() {
  split_.Finish([this](BytesView line) { lines_.emplace_back(line); });
  return std::move(lines_);
}

}  // namespace orivane
