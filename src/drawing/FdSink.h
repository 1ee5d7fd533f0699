#pragma once

#include <cairo.h>

#include <cstddef>
#include <vector>

namespace orivane::drawing {

// Where a picture's bytes go: the caller's descriptor, through a buffer, since cairo and libpng
// hand over a few bytes at a time. The first failure is kept and nothing more is written.
struct FdSink {
  int fd = -1;
  int error = 0;

  bool Write(const unsigned char* data, std::size_t length);
  // What the buffer holds goes out; false when anything failed.
  bool Flush();

 private:
  bool WriteOut(const unsigned char* data, std::size_t length);
  std::vector<unsigned char> held_;
};

// cairo's stream callback over an FdSink.
cairo_status_t WriteToSink(void* sink, const unsigned char* data, unsigned int length);

}  // namespace orivane::drawing
