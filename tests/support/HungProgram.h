#pragma once

// A program that hangs, as a stand-in for one of the spooler's, and a program under test started
// in the background so that it can be signalled while it waits for the one that hangs.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace orivane::support {

// Writes an executable script at `path` that notes its process number in `pidFile` (whole, once
// it is there) and then sleeps a minute as that same process. A `deaf` one ignores SIGINT,
// SIGTERM and SIGHUP, so only SIGKILL ends it.
void WriteHungProgram(const std::filesystem::path& path, const std::filesystem::path& pidFile,
                      bool deaf = false);

// The process number a hung program noted, once it has; nothing if it has not within 10 s.
std::optional<pid_t> WaitForHungProgram(const std::filesystem::path& pidFile);

// Whether the process is still there and has not ended (an orphan's end may go unreaped).
bool StillRuns(pid_t pid);

// Whether it has ended within a second or two: a process killed that nobody waits for ends a
// moment after the kill.
bool EndsSoon(pid_t pid);

// A program started with standard input from /dev/null and its output and errors into
// `outputFile`; killed and waited for at the end if it is still running.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::vector<std::string>& argv, const EnvChanges& env,
                    const std::filesystem::path& workDir, const std::filesystem::path& outputFile);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  pid_t Pid() const { return pid_; }

  struct End {
    int exitStatus = -1;  // -1 when a signal ended it
    int signal = 0;
  };
  // How it ended, once it has; nothing if it has not within `timeout`.
  std::optional<End> WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  pid_t pid_ = -1;
  std::optional<End> end_;
};

}  // namespace orivane::support
