#include "spooler/BannerFileLines.h"

namespace orivane {

void BannerFileLines::Feed(std::string_view bytes) {
  split_.Feed(bytes, [this](std::string_view line) { lines_.emplace_back(line); });
}

std::vector<std::string> BannerFileLines::Finish() {
  split_.Finish([this](std::string_view line) { lines_.emplace_back(line); });
  return std::move(lines_);
}

}  // namespace orivane
