#include "completion/SpawnErrorNumber.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "errors/ErrorNumbers.h"

namespace orivane {

namespace {

// True when the directory that should hold `program` is there.
bool DirectoryExists(std::string_view program) {
  const std::size_t slash = program.rfind('/');
  if (slash == std::string_view::npos) return true;  // the current directory
  const std::string directory(slash == 0 ? std::string_view("/") : program.substr(0, slash));
  struct stat status {};
  return ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::int16_t SpawnErrorNumber(int error, std::string_view program) {
  switch (error) {
    case ENOENT:
      return DirectoryExists(program) ? errors::kFileNotFound : errors::kPathNotFound;
    case ENOTDIR:  // a part of the path is a plain file: that directory is not there either
      return errors::kPathNotFound;
    case EACCES:
    case ENOEXEC:
      return errors::kAccessDenied;
    case ENOMEM:
    case E2BIG:
      return errors::kOutOfMemory;
    case EMFILE:
    case ENFILE:
      return errors::kTooManyFiles;
    case EIO:  // the program file could not be read from its device
      return errors::kDeviceIo;
    default:
      return errors::kOtherFailure;
  }
}

}  // namespace orivane
