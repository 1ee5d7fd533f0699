#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "banner/file/BannerLetters.h"
#include "cp437/Cp437Bytes.h"

namespace orivane {

// What reading a file came to: `error` is the errno of a read that failed; `stopped` says the
// reader's `take` asked to stop (its own reason, e.g. a write of what it read that failed).
struct PiecesRead {
  int error = 0;
  bool stopped = false;
  bool Whole() const { return error == 0 && !stopped; }
};

// Reads `fd` from where it stands to its end, each piece handed to `take`, which returns false to
// stop there.
PiecesRead ReadPieces(int fd, const std::function<bool(BytesView)>& take);

// The letters of the banner file `fd` holds from where it stands, read no further than `bound`
// bytes: a file that proves longer stops the read (`stopped`), whatever it has become since it
// was measured, or standard input holds.
PiecesRead ReadBannerFile(int fd, BannerLetters& letters,
                          std::uint64_t bound = std::numeric_limits<std::uint64_t>::max());

}  // namespace orivane
