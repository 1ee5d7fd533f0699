#pragma once

#include <cstdint>
#include <limits>

#include "banner/file/BannerLetters.h"
#include "text/ReadPieces.h"

namespace orivane {

// The letters of the banner file `fd` holds from where it stands, read no further than `bound`
// bytes: a file that proves longer stops the read (`stopped`), whatever it has become since it
// was measured, or standard input holds.
PiecesRead ReadBannerFile(int fd, BannerLetters& letters,
                          std::uint64_t bound = std::numeric_limits<std::uint64_t>::max());

}  // namespace orivane
