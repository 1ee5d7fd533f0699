#include "script/BannerOutput.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace orivane {

BannerOutput::BannerOutput(int fd, std::unique_ptr<OutputEncoder> encoder)
    : fd_(fd), encoder_(std::move(encoder)), buffer_(new char[kBufferSize]) {}

bool BannerOutput::Flush(bool last) {
  const std::string_view held(buffer_.get(), used_);
  used_ = 0;
  bool whole = Send(held);
  if (last && encoder_ && whole) whole = WriteAll(encoder_->Finish());
  return whole;
}

bool BannerOutput::Send(std::string_view bytes) {
  if (error_ != 0) return false;
  if (encoder_) return WriteAll(encoder_->Convert(bytes));
  return WriteAll(bytes);
}

bool BannerOutput::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    // A short write is retried: the rest then either goes or says why it cannot.
    written_ += static_cast<std::size_t>(wrote);
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

}  // namespace orivane
