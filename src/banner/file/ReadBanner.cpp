/*
 * Feeds a descriptor's pieces to the letters until one would pass the bound; that piece is dropped
 * whole, and Finish still runs.
 */
#include "banner/file/ReadBanner.h"

namespace orivane {

PiecesRead ReadBannerFile(int fd, BannerLetters& letters, std::uint64_t bound) {
  std::uint64_t total = 0;
  const PiecesRead read = ReadPieces<BytesView>(fd, [&](BytesView piece) {
    total += piece.size();
    if (total > bound) return false;
    letters.Feed(piece);
    return true;
  });
  letters.Finish();
  return read;
}

}  // namespace orivane
