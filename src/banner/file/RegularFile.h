#pragma once

#include <string>

namespace orivane {

// A named banner file opened for reading. Opening it cannot wait (a FIFO without a writer) nor
// make a terminal ours, and it is kept open only when it is a regular file: only one has an end to
// read to, and reading it takes nothing from anyone (a FIFO's writer, a terminal's user).
struct RegularFile {
  int fd = -1;                 // the caller's to close; -1 when the file is not to be read
  int error = 0;               // errno of the open or the fstat that failed
  const char* kind = nullptr;  // what the file is when it is no regular file: "a FIFO", ...
};

RegularFile OpenRegularFile(const std::string& name);

}  // namespace orivane
