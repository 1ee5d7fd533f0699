#pragma once

#include <string>

namespace orivane {

// A file opened for writing as the shell's > opens one: created (0666 less the umask) or emptied,
// links followed. The descriptor, or -1 with errno set.
int OpenOutputFile(const std::string& name);

}  // namespace orivane
