#pragma once

// CPU time of a running process from the scheduler's nanosecond counters, for benchmarks that
// need more than the clock ticks of /proc/PID/stat.

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orivane::support {

// Every thread of the process (per thread where the kernel counts that way, else the process's
// own counter); 0 once it has gone.
inline double SchedulerCpuSeconds(pid_t pid) {
  const std::filesystem::path process = "/proc/" + std::to_string(pid);
  auto onCpu = [](const std::filesystem::path& file, double& seconds) {
    std::ifstream schedstat(file);
    long long nanoseconds = 0;
    if (!(schedstat >> nanoseconds)) return false;
    seconds += static_cast<double>(nanoseconds) / 1e9;
    return true;
  };
  double total = 0;
  bool perThread = false;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(process / "task", error)) {
    perThread = onCpu(task.path() / "schedstat", total) || perThread;
  }
  if (!perThread) onCpu(process / "schedstat", total);
  return total;
}

}  // namespace orivane::support
