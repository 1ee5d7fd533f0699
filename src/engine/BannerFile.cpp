#include "engine/BannerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cp437/Cp437Case.h"
#include "engine/FileErrorNumbers.h"
#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"
#include "text/Bytes.h"

namespace orivane {

BannerFile::~BannerFile() { CloseBannerFile(); }

void BannerFile::OpenBannerFile(BytesView name) {
  CloseBannerFile();
  // The file belongs in the current directory: a slash would lead elsewhere, and a zero byte would
  // silently cut the name short.
  if (name.find_first_of(BytesView("/\0", 2)) != BytesView::npos) {
    throw RunError(errors::kPathNotFound);
  }
  const Bytes upperName = ToUpper(name);
  // Only a plain file of that name is ours to empty. A link may lead out of the directory (or to
  // someone else's file), a FIFO would block the open until a reader came, and a device or socket
  // is not a banner: all are refused untouched. Looking first keeps us from even opening them.
  struct stat found {};
  if (::lstat(upperName.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) {
    throw RunError(errors::kAccessDenied);
  }
  // The same rules again on the open itself, for a name that changed in between: no following a
  // link, no waiting on a FIFO, no taking a tty as ours. Emptying waits until it is known to be a
  // plain file.
  int fd;
  do {
    fd = ::open(upperName.c_str(),
                O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int openError = errno;
    // A FIFO without a reader says ENXIO, a link ELOOP: what is refused is the kind of file.
    if (::lstat(upperName.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) {
      throw RunError(errors::kAccessDenied);
    }
    throw RunError(CreateErrorNumber(openError));
  }
  // A read-only file is refused, not emptied. For most users open(2) refuses it anyway; root
  // would otherwise wipe a file its owner protected.
  if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode) ||
      (found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    ::close(fd);
    throw RunError(errors::kAccessDenied);
  }
  if (::ftruncate(fd, 0) != 0) {
    const int truncateError = errno;
    ::close(fd);
    throw RunError(CreateErrorNumber(truncateError));
  }
  fd_ = fd;
}

void BannerFile::WriteBanner(BytesView bytes) {
  if (!IsOpen()) throw RunError(errors::kBadFileNumber);
  if (bytes.empty()) return;
  // One write(2) per call: whatever the kernel takes is in the file, and a short write ends the run
  // rather than being retried, so the file shows exactly where the medium gave out.
  ssize_t written;
  do {
    written = ::write(fd_, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) throw RunError(WriteErrorNumber(errno));
  if (static_cast<std::size_t>(written) != bytes.size()) throw RunError(errors::kDiskFull);
}

void BannerFile::EndBannerLine() { WriteBanner("\r\n"); }

void BannerFile::CloseBannerFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace orivane
