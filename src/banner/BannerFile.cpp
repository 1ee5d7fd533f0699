/*
 * Sends banner bytes straight to a file descriptor with no buffer between, so whatever was written
 * before a failure stays in the file.
 */
#include "banner/BannerFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "console/ErrorNumbers.h"
#include "console/RunError.h"

namespace orivane {

// Placeholder until the banner engine lands: plain create and write, every failure error 51.
BannerFile::~BannerFile() { CloseBannerFile(); }

void BannerFile::OpenBannerFile(std::string_view name) {
  fd_ = ::open(std::string(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw RunError(errors::kOtherFailure);
}

void BannerFile::WriteBanner(std::string_view bytes) {
  if (!IsOpen()) throw RunError(errors::kBadFileNumber);
  // An empty piece succeeds without a system call; a short count throws just as -1 does.
  if (!bytes.empty() && ::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw RunError(errors::kOtherFailure);
  }
}

void BannerFile::EndBannerLine() { WriteBanner("\r\n"); }

void BannerFile::CloseBannerFile() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 here, the destructor can follow an explicit close without closing a reused descriptor
  // number.
  fd_ = -1;
}

}  // namespace orivane
