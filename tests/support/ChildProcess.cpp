#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orivane::support {

namespace {

// The signals a test program may have ignored or blocked that a child must not inherit: an
// ignored disposition survives exec.
constexpr int kDefaultSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1,
                                   SIGUSR2, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ};

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// argv[0] itself when it holds a slash, else the first program of that name on the child's PATH
// (looked up here: execvp may allocate, which a child of a threaded process must not).
std::string ProgramPath(const std::string& name, const std::vector<std::string>& env) {
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& entry : env) {
    if (!entry.starts_with("PATH=")) continue;
    for (std::size_t start = 5; start <= entry.size();) {
      std::size_t end = entry.find(':', start);
      if (end == std::string::npos) end = entry.size();
      const std::string dir = end == start ? "." : entry.substr(start, end - start);
      const std::string path = dir + "/" + name;
      if (::access(path.c_str(), X_OK) == 0) return path;
      start = end + 1;
    }
  }
  return name;
}

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// In the child: tells the parent why it did not start, and ends.
[[noreturn]] void Fail(int report) {
  const int error = errno;
  [[maybe_unused]] const ssize_t sent = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// In the child: `fd` (of the parent's) becomes the standard stream `target`.
bool UseAs(int fd, int target) {
  if (fd == target) return ::fcntl(fd, F_SETFD, 0) == 0;  // dup2 would leave it close-on-exec
  return ::dup2(fd, target) == target;
}

// In the child, under `asJob`: it becomes the session leader, starts the job and ends as the job
// ends. Returns only in the job.
void LeadTheJob(const ChildStart& start, int jobPipe, int report) {
  // The leader keeps out of the way of the job's signals and passes its end on.
  SetDisposition(SIGTTOU, SIG_IGN);
  for (const int signal : {SIGINT, SIGTSTP, SIGQUIT}) SetDisposition(signal, SIG_IGN);
  if (start.leaderIgnoresHangUp) SetDisposition(SIGHUP, SIG_IGN);
  const pid_t job = ::fork();
  if (job < 0) Fail(report);
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(0, ::getpid());
    for (const int signal : {SIGINT, SIGTSTP, SIGQUIT, SIGTTOU, SIGHUP}) {
      SetDisposition(signal, SIG_DFL);
    }
    return;
  }
  ::setpgid(job, job);
  ::tcsetpgrp(0, job);
  // The leader never execs, so it lets go of every descriptor of the parent's itself: holding the
  // terminal's master side, it would keep the terminal from closing. Done before the job's number
  // goes out, so it is done once the parent has it.
  ::close_range(3, static_cast<unsigned>(jobPipe) - 1, 0);
  ::close_range(static_cast<unsigned>(jobPipe) + 1, ~0U, 0);
  [[maybe_unused]] const ssize_t sent = ::write(jobPipe, &job, sizeof job);
  ::close(jobPipe);
  int status = 0;
  while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    SetDisposition(WTERMSIG(status), SIG_DFL);
    ::kill(::getpid(), WTERMSIG(status));
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// Reads a whole value from a pipe; false at its end.
template <typename Value>
bool ReadWhole(int fd, Value& value) {
  ssize_t got = 0;
  while ((got = ::read(fd, &value, sizeof value)) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof value);
}

}  // namespace

std::vector<std::string> ChildEnvironment(const EnvChanges& changes) {
  std::vector<std::string> env;
  const char* path = std::getenv("PATH");
  env.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
  const char* home = std::getenv("HOME");
  env.push_back(std::string("HOME=") + (home ? home : "/"));
  // A UTF-8 locale, as the terminal emulator of the pty tests reads; tests of other locales set
  // LC_ALL, which wins over LANG.
  env.push_back("LANG=C.UTF-8");
  env.push_back("ORIVANE_SOUND=off");
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    const std::string prefix = change.substr(0, equals) + "=";
    std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(prefix); });
    if (equals != std::string::npos) env.push_back(change);
  }
  return env;
}

Child StartChild(const ChildStart& start) {
  std::vector<std::string> env = ChildEnvironment(start.env);
  std::vector<std::string> argv = start.argv;
  const std::string program = ProgramPath(argv.at(0), env);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);
  const bool asJob = start.asJob && !start.terminal.empty();

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {};
  int jobPipe[2] = {-1, -1};
  if (asJob && ::pipe2(jobPipe, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    errno = error;
    return {};
  }

  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    if (!start.terminal.empty()) {
      if (::setsid() < 0) Fail(report[1]);
      const int tty = ::open(start.terminal.c_str(), O_RDWR);
      if (tty < 0) Fail(report[1]);
      ::ioctl(tty, TIOCSCTTY, 0);
      for (int target = 0; target <= 2; ++target) {
        if (::dup2(tty, target) != target) Fail(report[1]);
      }
      if (tty > 2) ::close(tty);
    } else {
      const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      if (null < 0) Fail(report[1]);
      const auto stream = [null](int fd) { return fd == ChildStart::kNull ? null : fd; };
      if (!UseAs(stream(start.in), 0) || !UseAs(stream(start.out), 1) ||
          !UseAs(stream(start.err), 2)) {
        Fail(report[1]);
      }
    }
    if (start.ownProcessGroup) ::setpgid(0, 0);
    if (!start.workDir.empty() && ::chdir(start.workDir.c_str()) != 0) Fail(report[1]);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : kDefaultSignals) SetDisposition(signal, SIG_DFL);
    if (start.fileSizeLimit != RLIM_INFINITY) {
      SetDisposition(SIGXFSZ, SIG_IGN);
      const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) Fail(report[1]);
    }
    // Whatever else of the parent's is open goes at exec.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (asJob) LeadTheJob(start, jobPipe[1], report[1]);
    ::execve(program.c_str(), argvPointers.data(), envPointers.data());
    Fail(report[1]);
  }

  const int forkError = errno;
  ::close(report[1]);
  if (asJob) ::close(jobPipe[1]);
  Child child;
  if (pid < 0) {
    ::close(report[0]);
    if (asJob) ::close(jobPipe[0]);
    errno = forkError;
    return child;
  }
  child.pid = child.leader = pid;
  if (asJob) {
    pid_t job = -1;
    if (!ReadWhole(jobPipe[0], job)) job = -1;
    ::close(jobPipe[0]);
    child.pid = job;
  }
  // The report's pipe closes, empty, at a successful exec.
  int error = 0;
  const bool failed = ReadWhole(report[0], error);
  ::close(report[0]);
  if (failed || child.pid <= 0) {
    WaitForChild(child.leader);
    errno = failed ? error : ECHILD;
    return {};
  }
  return child;
}

int WaitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace orivane::support
