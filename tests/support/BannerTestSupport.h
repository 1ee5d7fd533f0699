#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <string>
#include <vector>

#include "engine/FontWindow.h"
#include "support/Files.h"
#include "text/Bytes.h"

namespace orivane::support {

// Lowers the soft file-size limit and puts it back afterwards. SIGXFSZ is ignored meanwhile, as
// the program does for its whole run, so the limit shows as a short write.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &savedSignal_);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &savedSignal_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  struct sigaction savedSignal_ {};
};

// A font table with the given eight row bytes (top row first) at one code, every other code blank.
inline FontBytes FontWithGlyph(std::uint8_t code, const std::array<std::uint8_t, 8>& rows,
                               FontBytes table = {}) {
  for (std::size_t j = 0; j < 8; ++j) table[code * 8u + j] = rows[j];
  return table;
}

}  // namespace orivane::support
