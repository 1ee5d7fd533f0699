/*
 * Opens an output file, trying again when a signal interrupts the open.
 */
#include "script/OutputFile.h"

#include <fcntl.h>

#include <cerrno>

namespace orivane {

int OpenOutputFile(const std::string& name) {
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor from programs executed later.
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace orivane
