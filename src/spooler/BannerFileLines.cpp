#include "spooler/BannerFileLines.h"

namespace orivane {

void BannerFileLines::Feed(std::string_view bytes) {
  for (const char byte : bytes) {
    if (pendingCr_) {
      pendingCr_ = false;
      if (byte == '\n') {
        lines_.push_back(std::move(line_));
        line_.clear();
        continue;
      }
      line_ += '\r';
    }
    if (byte == '\r') {
      pendingCr_ = true;
    } else {
      line_ += byte;
    }
  }
}

std::vector<std::string> BannerFileLines::Finish() {
  if (pendingCr_) line_ += '\r';
  pendingCr_ = false;
  if (!line_.empty()) lines_.push_back(std::move(line_));
  line_.clear();
  return std::move(lines_);
}

}  // namespace orivane
