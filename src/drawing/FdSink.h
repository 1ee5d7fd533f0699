#pragma once

#include <cairo.h>

#include <cstddef>

namespace orivane::drawing {

// Where a picture's bytes go: the caller's descriptor, every byte written before the next; the
// first failure is kept and nothing more is written.
struct FdSink {
  int fd = -1;
  int error = 0;

  bool Write(const unsigned char* data, std::size_t length);
};

// cairo's stream callback over an FdSink.
cairo_status_t WriteToSink(void* sink, const unsigned char* data, unsigned int length);

}  // namespace orivane::drawing
