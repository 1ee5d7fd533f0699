#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace orivane {

// What reading a descriptor came to: `error` is the errno of a read that failed; `stopped` says
// the reader's `take` asked to stop (its own reason, e.g. a write of what it read that failed).
struct PiecesRead {
  int error = 0;
  bool stopped = false;
  bool Whole() const { return error == 0 && !stopped; }
};

// Reads `fd` from where it stands to its end, in pieces of up to 64 KiB, each handed to `take`
// as a `View` (the bytes as they are, or code page 437 text where the file is a banner file),
// which returns false to stop there.
template <class View = std::string_view, class Take>
PiecesRead ReadPieces(int fd, Take&& take) {
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {errno, false};
    if (got == 0) return {};
    if (!take(View(buffer, static_cast<std::size_t>(got)))) return {0, true};
  }
}

}  // namespace orivane
