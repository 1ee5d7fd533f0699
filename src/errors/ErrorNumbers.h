/*
 * Names the 16-bit numbers that a RunError can carry to the error report and that the errno table
 * picks from.
 */
#pragma once

#include <cstdint>

namespace orivane::errors {

// The run-time error numbers the error report shows. Only the numbers are ever shown.
inline constexpr std::int16_t kBadArgument = 5;
inline constexpr std::int16_t kOutOfMemory = 7;
inline constexpr std::int16_t kStringSpace = 14;
inline constexpr std::int16_t kStringTooLong = 15;
inline constexpr std::int16_t kOutOfPaper = 27;
// Also the answer for an errno value the mapping table does not list.
inline constexpr std::int16_t kOtherFailure = 51;
inline constexpr std::int16_t kBadFileNumber = 52;
inline constexpr std::int16_t kFileNotFound = 53;
inline constexpr std::int16_t kDeviceIo = 57;
inline constexpr std::int16_t kDiskFull = 61;
inline constexpr std::int16_t kTooManyFiles = 67;
inline constexpr std::int16_t kWriteProtected = 70;
inline constexpr std::int16_t kDriveNotReady = 71;
inline constexpr std::int16_t kMediaError = 72;
// ENOSPC gives this number on create but 61 on write.
inline constexpr std::int16_t kAccessDenied = 75;
inline constexpr std::int16_t kPathNotFound = 76;

}  // namespace orivane::errors
