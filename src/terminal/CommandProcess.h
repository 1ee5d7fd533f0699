#pragma once

#include <sys/types.h>

#include <optional>

namespace orivane {

// A system command's process while the run waits for it: the interpreter, and, where it was
// started in a process group of its own, everything it started that stayed in that group.
class CommandProcess {
 public:
  CommandProcess(pid_t interpreter, bool ownGroup);
  ~CommandProcess();
  CommandProcess(const CommandProcess&) = delete;
  CommandProcess& operator=(const CommandProcess&) = delete;

  // Readable once the interpreter has ended; -1 where the kernel has no process descriptors.
  int Fd() const { return fd_; }
  // The process group to signal as one, 0 when the command runs in the run's own group.
  pid_t Group() const { return group_; }

  // The interpreter's wait status once it has ended (and is reaped), or once it has stopped when
  // `stops` is asked for; nothing while it runs. Gone without a trace is a status of -1.
  std::optional<int> Changed(bool stops);
  // Waits for the interpreter to end, reaps it and returns its wait status (-1 as above).
  int Reap();
  // Sends `signal` to the group where there is one, else to the interpreter.
  void Signal(int signal) const;
  // Whether a process of the group is left, after reaping those of them that are the run's own
  // children (the interpreter's orphans, where the run reaps them). False without a group.
  bool GroupLeft() const;
  // Reaps what of the group is the run's until none of it is left (after a SIGKILL to it).
  void ReapGroup() const;

 private:
  pid_t interpreter_;
  pid_t group_;
  int fd_;
};

}  // namespace orivane
