/*
 * Runs a child with both output streams on one pipe, draining that pipe to its end before waiting
 * for the child, and can undo the line wrapping in captured text.
 */
#include "support/ProgramRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace orivane::support {

ProgramResult RunProgram(const std::vector<std::string>& argv, const EnvChanges& env,
                         const std::string& workingDir) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const Child child = StartChild(
      {.argv = argv, .env = env, .workDir = workingDir, .out = pipeFds[1], .err = pipeFds[1]});
  // Saved before the close below, which may overwrite errno.
  const int startError = errno;
  ::close(pipeFds[1]);
  ProgramResult result;
  if (child.pid < 0) {
    ::close(pipeFds[0]);
    result.output = "could not start " + argv[0] + ": " + std::strerror(startError);
    return result;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    // End of file comes only when all write ends are closed, hence the parent's own was closed
    // above; a read interrupted by a signal is retried.
    if (got > 0) {
      result.output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  const int status = WaitForChild(child.leader);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

std::string Unwrapped(const std::string& output) {
  std::string joined;
  for (std::size_t at = 0; at < output.size(); ++at) {
    // "ab\n  cd" becomes "ab cd", while a third blank marks real indentation and keeps the line
    // break.
    if (output.compare(at, 3, "\n  ") == 0 && at + 3 < output.size() && output[at + 3] != ' ') {
      joined += ' ';
      at += 2;
    } else {
      joined += output[at];
    }
  }
  return joined;
}

}  // namespace orivane::support
