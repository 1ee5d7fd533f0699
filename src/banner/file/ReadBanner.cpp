#include "banner/file/ReadBanner.h"

#include <unistd.h>

#include <cerrno>

namespace orivane {

PiecesRead ReadPieces(int fd, const std::function<bool(BytesView)>& take) {
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {errno, false};
    if (got == 0) return {};
    if (!take(BytesView(buffer, static_cast<std::size_t>(got)))) return {0, true};
  }
}

PiecesRead ReadBannerFile(int fd, BannerLetters& letters, std::uint64_t bound) {
  std::uint64_t total = 0;
  const PiecesRead read = ReadPieces(fd, [&](BytesView piece) {
    total += piece.size();
    if (total > bound) return false;
    letters.Feed(piece);
    return true;
  });
  letters.Finish();
  return read;
}

}  // namespace orivane
