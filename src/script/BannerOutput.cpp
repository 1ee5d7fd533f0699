#include "script/BannerOutput.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "errors/ProblemReport.h"

namespace orivane {

BannerOutput::BannerOutput(int fd, std::string shown, std::unique_ptr<GlyphTextConverter> encoder)
    : fd_(fd),
      shown_(std::move(shown)),
      encoder_(std::move(encoder)),
      buffer_(new char[kBufferSize]) {}

Result<> BannerOutput::Flush(bool last) {
  SendHeld();
  if (last && encoder_ && outcome_) WriteAll(encoder_->Finish());
  return outcome_;
}

void BannerOutput::SendHeld() {
  const std::string_view held(buffer_.get(), used_);
  used_ = 0;
  Send(held);
}

void BannerOutput::Send(std::string_view bytes) {
  if (!outcome_) return;
  if (encoder_) {
    WriteAll(encoder_->Convert(bytes));
  } else {
    WriteAll(bytes);
  }
}

void BannerOutput::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      outcome_ = Failure{SystemFailure(shown_, errno)};
      return;
    }
    // A short write is retried: the rest then either goes or says why it cannot.
    written_ += static_cast<std::size_t>(wrote);
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

}  // namespace orivane
