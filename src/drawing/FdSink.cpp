/*
 * Gathers small writes in one buffer and passes large ones straight to the descriptor; the first
 * failure's error code stops all later output.
 */
#include "drawing/FdSink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orivane::drawing {

namespace {

constexpr std::size_t kBufferSize = std::size_t{256} * 1024;

}  // namespace

FdSink::FdSink(int fd) : fd_(fd), buffer_(new unsigned char[kBufferSize]) {}

bool FdSink::Write(const unsigned char* data, std::size_t length) {
  offset_ += length;
  // Held bytes go out first, so a large block written directly below can't overtake them.
  if (held_ + length > kBufferSize && !Flush()) return false;
  if (length >= kBufferSize) return WriteOut(data, length);
  std::memcpy(buffer_.get() + held_, data, length);
  held_ += length;
  return error_ == 0;
}

bool FdSink::Flush() {
  const bool done = WriteOut(buffer_.get(), held_);
  // Emptied even on failure, so later copies still fit the buffer.
  held_ = 0;
  return done;
}

bool FdSink::WriteOut(const unsigned char* data, std::size_t length) {
  while (error_ == 0 && length > 0) {
    const ssize_t wrote = ::write(fd_, data, length);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      error_ = errno;
    } else if (wrote == 0) {
      // A zero return sets no errno, and retrying it could loop forever.
      error_ = EIO;
    } else {
      data += wrote;
      length -= static_cast<std::size_t>(wrote);
    }
  }
  return error_ == 0;
}

}  // namespace orivane::drawing
