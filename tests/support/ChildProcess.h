#pragma once

// The one way the tests start a program: fork and exec, no shell, with a clean environment, so
// nothing of the developer's own (an exported LPDEST, ORIVANE_CHARSET, LC_ALL, TMPDIR, ...)
// reaches what a test runs. RunProgram, BackgroundProgram, PtySession, the script runs and the
// private servers all start their programs through it.

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace orivane::support {

// Changes to a child's clean environment, applied in order: "NAME=value" sets NAME, "NAME=" sets
// it to the empty string, "NAME" alone removes it.
using EnvChanges = std::vector<std::string>;

// The clean environment: PATH and HOME as this process has them (or /usr/bin:/bin and /),
// LANG=C.UTF-8, ORIVANE_SOUND=off and the sanitizers' options, then `changes`. In execve's form.
std::vector<std::string> ChildEnvironment(const EnvChanges& changes);

struct ChildStart {
  static constexpr int kNull = -1;  // the standard stream is /dev/null

  // argv[0] is the program: a path, or a name looked up on the child's PATH.
  std::vector<std::string> argv;
  EnvChanges env = {};
  std::string workDir = {};  // empty: this process's own
  // Descriptors of this process that become the child's standard input, output and error (one
  // may serve twice); this process keeps its own.
  int in = kNull;
  int out = kNull;
  int err = kNull;
  // Not empty: the child leads a session of its own with this terminal as its controlling
  // terminal and its standard input, output and error (`in`, `out` and `err` are not used).
  std::string terminal = {};
  // Under `terminal`, the program runs as a job of its own under a small session leader, as a
  // shell with job control runs it, so that Ctrl+Z can stop it (a stop is ignored in an orphaned
  // process group). The leader waits for it and ends as it ends.
  bool asJob = false;
  // The session leader ignores SIGHUP, as a shell started with nohup does: when the terminal
  // closes, no hang-up signal reaches the program. Only with `asJob`.
  bool leaderIgnoresHangUp = false;
  // A process group of its own, so that the signals of the test's terminal are not its.
  bool ownProcessGroup = false;
  // A limit on the size of the files it writes; SIGXFSZ is then ignored, so that the limit shows
  // as a short write (EFBIG).
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

struct Child {
  pid_t pid = -1;     // the program's own process; -1 when it could not be started (errno says why)
  pid_t leader = -1;  // the process to wait for: the session leader under `asJob`, else `pid`
};

// Starts the program. Whatever signal dispositions and mask this process has, the child starts
// with the default ones and nothing blocked, and with no descriptor of this process but its three
// standard streams. Returns once the program has been exec'd (or has failed to be).
Child StartChild(const ChildStart& start);

// Waits for a child to end and returns its wait status, retrying when a signal interrupts.
int WaitForChild(pid_t pid);

}  // namespace orivane::support
