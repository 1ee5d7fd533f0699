/*
 * Opens a pseudo-terminal, starts a program on its slave side and plays the terminal on the master
 * side. ReadOnce takes in the output, keeps the raw bytes, feeds them to the screen and sends the
 * screen's answers back as input. The WaitFor methods go through WaitUntil, which keeps reading
 * while it polls, so the program does not block on a full terminal meanwhile. Reap records the end
 * of the child once, and the exit queries and Signal depend on that record.
 */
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

#include "support/ChildProcess.h"
#include "support/ProcessStat.h"

namespace orivane::support {

namespace {

// The built program: the test and bench programs live one directory below it.
std::string DefaultProgram() {
#ifdef ORIVANE_BINARY
  return ORIVANE_BINARY;
#else
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "orivane";
  // Two steps up from the running test: /build/tests/some_test gives /build/orivane.
  return (self.parent_path().parent_path() / "orivane").string();
#endif
}

// Compared field by field, since the struct may hold padding bytes that differ between equal
// modes.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

PtySession::PtySession(PtyOptions options)
    : screen_(options.rows, options.columns), answers_(options.answers) {
  // O_NOCTTY keeps the terminal from becoming this process's own. O_CLOEXEC keeps the master out
  // of the child, where a copy would hold the terminal open after CloseTerminal.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const std::string slaveName = ::ptsname(master_);
  slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slaveName);
  // Size and modes are dealt with before the start: the program may ask for the size at once, and
  // ModesRestored needs the modes from before it could change them.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
  ::tcgetattr(slave_, &initialModes_);
  screen_.Feed(options.shownBeforeStart);
  screen_.TakeAnswers(PtyAnswers::kNothing);  // no program was there to ask
  if (!options.typedBeforeStart.empty()) {
    Send(options.typedBeforeStart);
    // The line discipline takes the bytes in a moment later; a whole line can then be counted.
    const int typed = static_cast<int>(options.typedBeforeStart.size());
    // Gives up after 1000 tries of 1 ms, about a second. In canonical mode an unfinished line
    // counts as 0 bytes, so waiting for the full count could otherwise go on for ever.
    for (int tries = 0; tries < 1000 && UnreadInput() < typed; ++tries) ::usleep(1000);
  }

  std::vector<std::string> argv{options.program.empty() ? DefaultProgram() : options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  // The terminal's type first, so that the test's own changes can take it away or replace it.
  EnvChanges env{"TERM=xterm-256color"};
  env.insert(env.end(), options.env.begin(), options.env.end());
  const Child child = StartChild({.argv = argv,
                                  .env = env,
                                  .workDir = options.workDir,
                                  .terminal = slaveName,
                                  .asJob = options.jobControl || options.leaderIgnoresHangUp,
                                  .leaderIgnoresHangUp = options.leaderIgnoresHangUp});
  if (child.pid < 0) throw std::runtime_error("could not start " + argv[0]);
  pid_ = child.pid;
  leader_ = child.leader;
}

PtySession::~PtySession() {
  if (leader_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    // Under a session leader both are killed, as the end of one need not end the other. SIGKILL
    // cannot be caught, so the blocking wait that follows comes to an end and leaves no zombie.
    if (leader_ != pid_) ::kill(leader_, SIGKILL);
    Reap(true);
  }
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // The terminal may take only part of the bytes; the rest goes on the next turn. After
    // CloseTerminal the write fails and this throws.
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw std::runtime_error("cannot write to the pty");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// True only when bytes were read. This process holds the slave open, so the child's end causes no
// hang-up here and has to be learned from Reap. Once the master is closed, poll skips the negative
// descriptor and just waits out the timeout.
bool PtySession::ReadOnce(int timeoutMs) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, timeoutMs) <= 0 || (fd.revents & POLLIN) == 0) return false;
  char buffer[8192];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  const std::string_view bytes(buffer, static_cast<std::size_t>(n));
  output_.append(bytes);
  screen_.Feed(bytes);
  const std::string answers = screen_.TakeAnswers(answers_);
  // A program that has gone leaves them unread, where a shell would get them.
  if (!answers.empty() && !exited_) Send(answers);
  return true;
}

void PtySession::Pump() {
  while (ReadOnce(0)) {
  }
}

void PtySession::Reap(bool block, int options) {
  if (exited_ || leader_ <= 0) return;
  int status = 0;
  // Without `block` this returns 0 while the child runs, and nothing is recorded.
  const pid_t got = ::waitpid(leader_, &status, (block ? 0 : WNOHANG) | options);
  if (got != leader_) return;
  // A stop or a continue is reported by waitpid too, when asked for, but is not an end.
  if (WIFSTOPPED(status) || WIFCONTINUED(status)) return;
  status_ = status;
  exited_ = true;
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Pump();
  // The condition is tested before the time left, so one that already holds succeeds even with a
  // zero timeout.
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
    // Counts code points by skipping continuation bytes (10xxxxxx): C3 A9 counts as one. The
    // comparison therefore expects one code point to a cell.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
  }();
  return WaitUntil([&] { return screen_.Text(row, column, length) == utf8; }, timeout);
}

bool PtySession::WaitForExit(Duration timeout) {
  const bool ended = WaitUntil(
      [&] {
        // Not blocking, so that output is still drained between tries; a program stuck in a write
        // could not exit.
        Reap(false);
        return exited_;
      },
      timeout);
  // The last bytes may still be in the terminal when the child is reaped.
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
  // 0 once the process has gone, so ask before it is reaped.
  return stat ? stat->cpuSeconds : 0;
}

bool PtySession::WaitForRawMode(Duration timeout) {
  // Raw mode is judged by canonical input alone being off; echo and the other flags are not looked
  // at.
  return WaitUntil([&] { return (Modes().c_lflag & ICANON) == 0; }, timeout);
}

bool PtySession::WaitForStop(Duration timeout) {
  return WaitUntil([&] { return Stopped(); }, timeout);
}

void PtySession::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // Output not yet read is drawn at the new size from here on. The ioctl then signals the
  // foreground group, but only when the size really differs.
  screen_.Resize(rows, columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::Signal(int signal) {
  // Once the child is reaped its number may belong to another process, so nothing is sent.
  if (pid_ > 0 && !exited_) ::kill(pid_, signal);
}

void PtySession::CloseTerminal() {
  if (master_ >= 0) ::close(master_);
  // Keeps the destructor from closing the descriptor a second time.
  master_ = -1;
}

int PtySession::ExitCode() const {
  // Relies on Reap having run, as in WaitForExit: a program that has ended unnoticed still gives
  // -1.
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
  // Stays 0 when the call fails. In canonical mode only finished lines are counted.
  int count = 0;
  ::ioctl(slave_, FIONREAD, &count);
  return count;
}

int PtySession::TakeUnreadInput() {
  // Counted first, as the flush empties the queue.
  const int count = UnreadInput();
  ::tcflush(slave_, TCIFLUSH);
  return count;
}

}  // namespace orivane::support
