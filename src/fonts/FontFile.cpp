#include "fonts/FontFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors/ShellQuote.h"
#include "fonts/Gunzip.h"
#include "fonts/HexFont.h"
#include "fonts/PsfFont.h"

namespace orivane {

namespace {

// The file's bytes, up to one past the limit; the problem when it cannot be read.
std::string ReadBounded(const std::string& path, std::string& bytes) {
  // Without blocking: a FIFO named as a font must not hold the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct stat status {};
  std::string problem;
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    problem = "not a regular file";
  } else if (static_cast<std::size_t>(status.st_size) > kMaxFontBytes) {
    problem =
        "larger than " + std::to_string(kMaxFontBytes >> 20) + " MiB, more than any bitmap font";
  } else {
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t held = 0;
    while (held < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        problem = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      held += static_cast<std::size_t>(got);
    }
    bytes.resize(held);
    // A file that grew while it was read is taken as far as its size said.
    if (held > static_cast<std::size_t>(status.st_size)) bytes.resize(held - 1);
  }
  ::close(fd);
  return problem;
}

}  // namespace

FontRead ReadFontFile(const std::string& path) {
  const std::string shown = "the font " + ShellQuoted(path, Quoting::kAlways) + " ";
  std::string bytes;
  if (std::string problem = ReadBounded(path, bytes); !problem.empty()) {
    return {std::nullopt, ShellQuoted(path) + ": " + problem};
  }
  if (LooksGzipped(bytes)) {
    Unpacked unpacked = Gunzip(bytes, kMaxFontBytes);
    if (!unpacked.problem.empty()) return {std::nullopt, shown + unpacked.problem};
    bytes = std::move(unpacked.bytes);
  }
  FontRead read;
  if (LooksLikePsf(bytes)) {
    read = ReadPsf(bytes);
  } else if (path.ends_with(".hex") || path.ends_with(".hex.gz") || bytes.find(':') < 8) {
    read = ReadHex(bytes);
  } else {
    read.problem = "is neither a PSF font nor a .hex font";
  }
  if (!read.font) read.problem = shown + read.problem;
  return read;
}

}  // namespace orivane
