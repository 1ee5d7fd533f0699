/*
 * Gathers small pieces in memory and sends them to the descriptor in larger writes; the last piece
 * reaches it only when the caller ends with Flush.
 */
#include "drawing/FdSink.h"

#include <unistd.h>

#include <cerrno>

namespace orivane::drawing {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

bool FdSink::Write(const unsigned char* data, std::size_t length) {
  // Held bytes go out first, which keeps the order: with 262000 held, a piece of 200 would pass
  // 262144, so the buffer is emptied before it is added.
  if (held_.size() + length > kBufferSize && !Flush()) return false;
  if (length >= kBufferSize) return WriteOut(data, length);
  held_.insert(held_.end(), data, data + length);
  return error == 0;
}

bool FdSink::Flush() {
  const bool done = WriteOut(held_.data(), held_.size());
  held_.clear();
  return done;
}

bool FdSink::WriteOut(const unsigned char* data, std::size_t length) {
  while (error == 0 && length > 0) {
    const ssize_t wrote = ::write(fd, data, length);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      error = errno;
    } else if (wrote == 0) {
      // A write that takes nothing sets no errno; without an error here the loop could go on
      // forever.
      error = EIO;
    } else {
      data += wrote;
      length -= static_cast<std::size_t>(wrote);
    }
  }
  return error == 0;
}

cairo_status_t WriteToSink(void* sink, const unsigned char* data, unsigned int length) {
  return static_cast<FdSink*>(sink)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                         : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace orivane::drawing
