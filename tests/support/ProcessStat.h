#pragma once

// What /proc/PID/stat says of a process: the one place its line is taken apart.

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace orivane::support {

struct ProcessStat {
  char state = '?';  // R running, S sleeping, T stopped, t traced, Z zombie, X dead, ...
  pid_t parent = 0;
  pid_t group = 0;  // the process group
  long threads = 0;
  double cpuSeconds = 0;  // user and system time, in whole clock ticks

  bool Stopped() const { return state == 'T' || state == 't'; }
  // Ended, though perhaps not yet reaped (a test's container may not reap orphans).
  bool Ended() const { return state == 'Z' || state == 'X'; }
};

// One line of the file; nothing when it is not one.
std::optional<ProcessStat> ParseProcessStat(std::string_view line);

// The process as it is now; nothing once it has gone altogether.
std::optional<ProcessStat> ReadProcessStat(pid_t pid);

}  // namespace orivane::support
