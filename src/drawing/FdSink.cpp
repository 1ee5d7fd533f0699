#include "drawing/FdSink.h"

#include <unistd.h>

#include <cerrno>

namespace orivane::drawing {

bool FdSink::Write(const unsigned char* data, std::size_t length) {
  while (error == 0 && length > 0) {
    const ssize_t wrote = ::write(fd, data, length);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      error = errno;
    } else if (wrote == 0) {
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
