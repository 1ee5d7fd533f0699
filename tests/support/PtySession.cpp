#include "support/PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "support/ProcessStat.h"

namespace orivane::testing {

namespace {

// The built program: the test and bench programs live one directory below it.
std::string DefaultProgram() {
#ifdef ORIVANE_BINARY
  return ORIVANE_BINARY;
#else
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "orivane";
  return (self.parent_path().parent_path() / "orivane").string();
#endif
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  const char* path = std::getenv("PATH");
  env.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
  const char* home = std::getenv("HOME");
  env.push_back(std::string("HOME=") + (home ? home : "/"));
  env.push_back("TERM=xterm-256color");
  // A UTF-8 terminal under a UTF-8 locale, as libvterm reads it; tests of other locales set
  // LC_ALL, which wins over LANG.
  env.push_back("LANG=C.UTF-8");
  env.push_back("ORIVANE_SOUND=off");
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  for (const std::string& entry : extra) {
    const std::size_t eq = entry.find('=');
    const std::string name = entry.substr(0, eq);
    std::erase_if(
        env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (eq != std::string::npos) env.push_back(entry);
  }
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

PtySession::PtySession(PtyOptions options) : screen_(options.rows, options.columns) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const std::string slaveName = ::ptsname(master_);
  slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slaveName);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
  ::tcgetattr(slave_, &initialModes_);
  screen_.Feed(options.shownBeforeStart);
  if (!options.typedBeforeStart.empty()) {
    Send(options.typedBeforeStart);
    // The line discipline takes the bytes in a moment later; a whole line can then be counted.
    const int typed = static_cast<int>(options.typedBeforeStart.size());
    for (int tries = 0; tries < 1000 && UnreadInput() < typed; ++tries) ::usleep(1000);
  }

  std::string program = options.program.empty() ? DefaultProgram() : options.program;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env = ChildEnvironment(options.env);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envPointers = Pointers(env);
  const std::string workDir = options.workDir;

  const bool ignoreHangUp = options.leaderIgnoresHangUp;
  const bool jobControl = options.jobControl || ignoreHangUp;
  int pidPipe[2] = {-1, -1};
  if (jobControl && ::pipe2(pidPipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");

  leader_ = ::fork();
  if (leader_ < 0) throw std::runtime_error("fork failed");
  if (leader_ == 0) {
    // Only async-signal-safe calls from here to exec. A session leader that stays (with job
    // control) must not hold the master side: closing the terminal would not close it.
    ::close(master_);
    ::setsid();
    const int tty = ::open(slaveName.c_str(), O_RDWR);
    if (tty < 0) ::_exit(126);
    ::ioctl(tty, TIOCSCTTY, 0);
    ::dup2(tty, 0);
    ::dup2(tty, 1);
    ::dup2(tty, 2);
    if (tty > 2) ::close(tty);
    if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(126);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGPIPE, SIGQUIT, SIGTTOU})
      ::signal(s, SIG_DFL);
    if (jobControl) {
      // The session leader keeps out of the way of the job's signals and passes its end on.
      ::signal(SIGTTOU, SIG_IGN);
      for (int s : {SIGINT, SIGTSTP, SIGQUIT}) ::signal(s, SIG_IGN);
      if (ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
      const pid_t job = ::fork();
      if (job < 0) ::_exit(126);
      if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(0, ::getpid());
        for (int s : {SIGINT, SIGTSTP, SIGQUIT, SIGTTOU, SIGHUP}) ::signal(s, SIG_DFL);
        ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
        ::_exit(127);
      }
      ::setpgid(job, job);
      ::tcsetpgrp(0, job);
      [[maybe_unused]] ssize_t sent = ::write(pidPipe[1], &job, sizeof job);
      int status = 0;
      while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::kill(::getpid(), WTERMSIG(status));
      }
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
    }
    ::execve(argvPointers[0], argvPointers.data(), envPointers.data());
    ::_exit(127);
  }
  pid_ = leader_;
  if (jobControl) {
    ::close(pidPipe[1]);
    pid_t job = -1;
    if (::read(pidPipe[0], &job, sizeof job) != static_cast<ssize_t>(sizeof job)) job = -1;
    ::close(pidPipe[0]);
    if (job <= 0) throw std::runtime_error("the job did not start");
    pid_ = job;
  }
}

PtySession::~PtySession() {
  if (leader_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    if (leader_ != pid_) ::kill(leader_, SIGKILL);
    Reap(true);
  }
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw std::runtime_error("cannot write to the pty");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtySession::ReadOnce(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, timeoutMs) <= 0 || (fd.revents & POLLIN) == 0) return false;
  char buffer[8192];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  const std::string_view bytes(buffer, static_cast<std::size_t>(n));
  output_.append(bytes);
  screen_.Feed(bytes);
  return true;
}

void PtySession::Pump() {
  while (ReadOnce(0)) {
  }
}

void PtySession::Reap(bool block, int options) {
  if (exited_ || leader_ <= 0) return;
  int status = 0;
  const pid_t got = ::waitpid(leader_, &status, (block ? 0 : WNOHANG) | options);
  if (got != leader_) return;
  if (WIFSTOPPED(status) || WIFCONTINUED(status)) return;
  status_ = status;
  exited_ = true;
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Pump();
  while (!condition()) {
    const auto left =
        std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Short polls, so a condition about the process (not the screen) is seen soon too.
    if (ReadOnce(static_cast<int>(std::min<long>(left.count(), 10)))) Pump();
  }
  return true;
}

bool PtySession::WaitForText(int row, int column, std::string_view utf8, Duration timeout) {
  const int length = [&] {
    int n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
  }();
  return WaitUntil([&] { return screen_.Text(row, column, length) == utf8; }, timeout);
}

bool PtySession::WaitForExit(Duration timeout) {
  const bool ended = WaitUntil(
      [&] {
        Reap(false);
        return exited_;
      },
      timeout);
  Pump();
  return ended;
}

bool PtySession::Stopped() const {
  // The program may be a grandchild, so its state is read from /proc rather than waited for.
  const std::optional<ProcessStat> stat = ReadProcessStat(pid_);
  return stat && stat->Stopped();
}

double PtySession::CpuSeconds() const {
  const std::optional<ProcessStat> stat = ReadProcessStat(pid_);
  return stat ? stat->cpuSeconds : 0;
}

bool PtySession::WaitForRawMode(Duration timeout) {
  return WaitUntil([&] { return (Modes().c_lflag & ICANON) == 0; }, timeout);
}

bool PtySession::WaitForStop(Duration timeout) {
  return WaitUntil([&] { return Stopped(); }, timeout);
}

void PtySession::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  screen_.Resize(rows, columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::Signal(int signal) {
  if (pid_ > 0 && !exited_) ::kill(pid_, signal);
}

void PtySession::CloseTerminal() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

int PtySession::ExitCode() const {
  return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int PtySession::TermSignal() const {
  return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

termios PtySession::Modes() const {
  termios modes{};
  ::tcgetattr(slave_, &modes);
  return modes;
}

pid_t PtySession::ForegroundGroup() const {
  // Asked on the master side: the slave is not this process's controlling terminal.
  pid_t group = 0;
  return ::ioctl(master_, TIOCGPGRP, &group) == 0 ? group : -1;
}

bool PtySession::ModesRestored() const { return SameModes(Modes(), initialModes_); }

int PtySession::UnreadInput() const {
  int count = 0;
  ::ioctl(slave_, FIONREAD, &count);
  return count;
}

int PtySession::TakeUnreadInput() {
  const int count = UnreadInput();
  ::tcflush(slave_, TCIFLUSH);
  return count;
}

}  // namespace orivane::testing
