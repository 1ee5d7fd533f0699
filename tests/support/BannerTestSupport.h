#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <string>
#include <vector>

#include "console/Bytes.h"
#include "engine/FontWindow.h"
#include "support/Files.h"

namespace orivane::testing {

// Lowers the soft file-size limit and puts it back afterwards.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// A font table with the given eight row bytes (top row first) at one code, every other code blank.
inline FontBytes FontWithGlyph(std::uint8_t code, const std::array<std::uint8_t, 8>& rows,
                               FontBytes table = {}) {
  for (std::size_t j = 0; j < 8; ++j) table[code * 8u + j] = rows[j];
  return table;
}

}  // namespace orivane::testing
