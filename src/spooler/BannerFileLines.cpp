#include "spooler/BannerFileLines.h"

namespace orivane {

void BannerFileLines::Feed(std::string_view bytes) {
  // A line's bytes are taken a run at a time, up to each CR: this splits a whole banner of tens
  // of megabytes for a picture.
  std::size_t at = 0;
  if (pendingCr_ && !bytes.empty()) {
    pendingCr_ = false;
    if (bytes.front() == '\n') {
      EndLine();
      at = 1;
    } else {
      line_ += '\r';
    }
  }
  while (at < bytes.size()) {
    const std::size_t cr = bytes.find('\r', at);
    if (cr == std::string_view::npos) {
      line_.append(bytes.substr(at));
      return;
    }
    line_.append(bytes.substr(at, cr - at));
    if (cr + 1 == bytes.size()) {
      pendingCr_ = true;
      return;
    }
    if (bytes[cr + 1] == '\n') {
      EndLine();
      at = cr + 2;
    } else {
      line_ += '\r';
      at = cr + 1;
    }
  }
}

void BannerFileLines::EndLine() {
  lines_.push_back(std::move(line_));
  line_.clear();
}

std::vector<std::string> BannerFileLines::Finish() {
  if (pendingCr_) line_ += '\r';
  pendingCr_ = false;
  if (!line_.empty()) lines_.push_back(std::move(line_));
  line_.clear();
  return std::move(lines_);
}

}  // namespace orivane
