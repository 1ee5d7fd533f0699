#include "engine/FileErrorNumbers.h"

#include <cerrno>

#include "errors/ErrorNumbers.h"

namespace orivane {

namespace {

struct ErrnoMapping {
  int errnoValue;
  std::int16_t onCreate;
  std::int16_t onWrite;
};

using namespace errors;

// A refusal to create is about the name or its directory; on a write the same errno usually means
// the medium. A full directory refuses the new entry (75), a full disk cuts the write short (61).
constexpr ErrnoMapping kErrnoMappings[] = {
    {EACCES, kAccessDenied, kOtherFailure},
    {EPERM, kAccessDenied, kOtherFailure},
    {EISDIR, kAccessDenied, kOtherFailure},
    {ETXTBSY, kAccessDenied, kOtherFailure},
    {EEXIST, kAccessDenied, kOtherFailure},
    {ENOSPC, kAccessDenied, kDiskFull},
    {EDQUOT, kAccessDenied, kDiskFull},
    {EFBIG, kOtherFailure, kDiskFull},
    {ENOENT, kPathNotFound, kOtherFailure},
    {ENOTDIR, kPathNotFound, kOtherFailure},
    {ENAMETOOLONG, kPathNotFound, kOtherFailure},
    {ELOOP, kPathNotFound, kOtherFailure},
    {EMFILE, kTooManyFiles, kOtherFailure},
    {ENFILE, kTooManyFiles, kOtherFailure},
    {EROFS, kWriteProtected, kWriteProtected},
    {ENOMEDIUM, kDriveNotReady, kDriveNotReady},
    {ENXIO, kDriveNotReady, kDriveNotReady},
    {ENODEV, kDriveNotReady, kDriveNotReady},
    {EMEDIUMTYPE, kMediaError, kMediaError},
    {EUCLEAN, kMediaError, kMediaError},
    {EIO, kDeviceIo, kDeviceIo},
};

const ErrnoMapping* Find(int errnoValue) {
  for (const auto& mapping : kErrnoMappings) {
    if (mapping.errnoValue == errnoValue) return &mapping;
  }
  return nullptr;
}

}  // namespace

std::int16_t CreateErrorNumber(int errnoValue) {
  const ErrnoMapping* mapping = Find(errnoValue);
  return mapping ? mapping->onCreate : kOtherFailure;
}

std::int16_t WriteErrorNumber(int errnoValue) {
  const ErrnoMapping* mapping = Find(errnoValue);
  return mapping ? mapping->onWrite : kOtherFailure;
}

}  // namespace orivane
