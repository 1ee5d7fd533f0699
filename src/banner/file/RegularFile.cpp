/*
 * Opens a file by name and hands over its descriptor only if it is regular; otherwise the result
 * carries an errno or a kind.
 */
#include "banner/file/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orivane {

namespace {

const char* Kind(mode_t type) {
  if (S_ISDIR(type)) return "a directory";
  if (S_ISFIFO(type)) return "a FIFO";
  if (S_ISSOCK(type)) return "a socket";
  return "a device";
}

}  // namespace

RegularFile OpenRegularFile(const std::string& name) {
  RegularFile file;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  struct stat status {};
  // Asks the open descriptor, not the name, so the file checked is the one read.
  if (::fstat(fd, &status) != 0) {
    // Saved before close, which may change errno.
    file.error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    file.kind = Kind(status.st_mode);
  } else {
    file.fd = fd;
    return file;
  }
  ::close(fd);
  return file;
}

}  // namespace orivane
