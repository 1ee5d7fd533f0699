/*
 * Waits for a command, signals it and reaps what it leaves, through waitpid and kill on the ids it
 * was given. The interpreter's status has to be collected by Changed or Reap before GroupLeft or
 * ReapGroup runs, because their wait on the whole group would take that status and drop it.
 */
#include "terminal/CommandProcess.h"

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace orivane {

namespace {

// waitpid, again after an interruption.
pid_t WaitFor(pid_t process, int* status, int options) {
  pid_t got;
  do {
    got = ::waitpid(process, status, options);
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

CommandProcess::CommandProcess(pid_t interpreter, bool ownGroup)
    : interpreter_(interpreter),
      group_(ownGroup ? interpreter : 0),
      fd_(static_cast<int>(::syscall(SYS_pidfd_open, interpreter, 0))) {}

CommandProcess::~CommandProcess() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<int> CommandProcess::Changed(bool stops) {
  int status = 0;
  const pid_t got = WaitFor(interpreter_, &status, WNOHANG | (stops ? WUNTRACED : 0));
  if (got == interpreter_) return status;
  if (got < 0) return -1;
  return std::nullopt;
}

int CommandProcess::Reap() {
  int status = 0;
  return WaitFor(interpreter_, &status, 0) == interpreter_ ? status : -1;
}

void CommandProcess::Signal(int signal) const {
  ::kill(group_ != 0 ? -group_ : interpreter_, signal);
}

bool CommandProcess::GroupLeft() const {
  if (group_ == 0) return false;
  while (WaitFor(-group_, nullptr, WNOHANG) > 0) {
  }
  // Signal 0 delivers nothing and only tests for members; EPERM means some exist that we may not
  // signal, so the group still counts as left.
  return ::kill(-group_, 0) == 0 || errno == EPERM;
}

void CommandProcess::ReapGroup() const {
  if (group_ == 0) return;
  while (WaitFor(-group_, nullptr, 0) > 0) {
  }
}

}  // namespace orivane
