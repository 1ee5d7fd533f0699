#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace orivane::drawing {

// Where a picture's bytes go: the caller's descriptor, through a buffer of its own taken once,
// so that writing never allocates (libpng calls it from C). The first failure is kept and
// nothing more is written.
class FdSink {
 public:
  explicit FdSink(int fd);

  bool Write(const unsigned char* data, std::size_t length);
  bool Write(std::string_view text) {
    return Write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  // What the buffer holds goes out; false when anything failed.
  bool Flush();

  int Error() const { return error_; }
  // The bytes written so far, buffered ones included.
  unsigned long long Offset() const { return offset_; }

 private:
  bool WriteOut(const unsigned char* data, std::size_t length);

  int fd_;
  int error_ = 0;
  unsigned long long offset_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t held_ = 0;
};

}  // namespace orivane::drawing
