#include "terminal/TerminalSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "errors/ProblemReport.h"

namespace orivane::terminal_signals {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr int kFlagSignals[] = {SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};

std::atomic<Keyboard*> breakKeyboard{nullptr};
std::atomic<int> terminateSignal{0};
std::atomic<bool> suspendRequested{false};
std::atomic<bool> resumed{false};
std::atomic<bool> resized{false};
std::atomic<int> cursorRow{1};
std::atomic<pid_t> commandProcess{0};
int wakePipe[2] = {-1, -1};

// What a crash handler needs, filled in before any handler is installed.
int crashTtyFd = -1;
termios crashModes{};
char crashRestore[256];
std::size_t crashRestoreLength = 0;

struct sigaction previousInt {
}, previousPipe{};
struct sigaction previousCrash[std::size(kCrashSignals)]{};
struct sigaction previousFlag[std::size(kFlagSignals)]{};
bool installed = false;

void OnBreak(int) {
  if (Keyboard* keyboard = breakKeyboard.load()) keyboard->RaiseBreak();
}

void OnFlag(int signal) {
  switch (signal) {
    case SIGTERM:
    case SIGHUP:
      terminateSignal.store(signal);
      break;
    case SIGTSTP:
      suspendRequested.store(true);
      break;
    case SIGCONT:
      resumed.store(true);
      break;
    case SIGWINCH:
      resized.store(true);
      break;
    default:
      break;
  }
  Wake();
}

// Only async-signal-safe calls: kill, write, tcsetattr, raise.
void OnCrash(int signal) {
  if (const pid_t command = commandProcess.load(); command > 0) ::kill(command, SIGKILL);
  if (crashTtyFd >= 0) {
    [[maybe_unused]] ssize_t ignored = ::write(crashTtyFd, crashRestore, crashRestoreLength);
    char move[16];
    std::size_t n = 0;
    move[n++] = '\x1b';
    move[n++] = '[';
    const int row = cursorRow.load();
    if (row >= 10) move[n++] = static_cast<char>('0' + row / 10);
    move[n++] = static_cast<char>('0' + row % 10);
    move[n++] = 'H';
    move[n++] = '\r';
    move[n++] = '\n';
    ignored = ::write(crashTtyFd, move, n);
    ::tcsetattr(crashTtyFd, TCSANOW, &crashModes);
  }
  // SA_RESETHAND has put the default action back.
  ::raise(signal);
}

// False when the system refused; sigaction only fails for a signal it does not know.
bool SetHandler(int signal, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return ::sigaction(signal, &action, previous) == 0;
}

std::string Refused(const char* what) { return SystemFailure(what, errno); }

}  // namespace

void Wake() {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = ::write(wakePipe[1], &byte, 1);
  errno = saved;
}

std::vector<std::string> Install(int ttyFd, const termios& modes, std::string_view restore) {
  std::vector<std::string> problems;
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    // Signals still cut every wait short; only one that lands just before a wait waits with it.
    problems.push_back(Refused("no wake-up pipe for signals"));
    wakePipe[0] = wakePipe[1] = -1;
  }
  terminateSignal.store(0);
  suspendRequested.store(false);
  resumed.store(false);
  resized.store(false);
  breakKeyboard.store(nullptr);

  crashTtyFd = ttyFd;
  crashModes = modes;
  crashRestoreLength = std::min(restore.size(), sizeof crashRestore);
  std::memcpy(crashRestore, restore.data(), crashRestoreLength);

  bool allSet = SetHandler(SIGINT, OnBreak, SA_RESTART, &previousInt);
  for (std::size_t i = 0; i < std::size(kFlagSignals); ++i) {
    allSet = SetHandler(kFlagSignals[i], OnFlag, SA_RESTART, &previousFlag[i]) && allSet;
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    allSet = SetHandler(kCrashSignals[i], OnCrash, SA_RESETHAND | SA_NODEFER, &previousCrash[i]) &&
             allSet;
  }
  // A closed terminal shows up as a hang-up; writing to it must not end the process by itself.
  allSet = SetHandler(SIGPIPE, SIG_IGN, 0, &previousPipe) && allSet;
  if (!allSet) problems.push_back(Refused("a signal handler could not be set"));
  installed = true;
  return problems;
}

void AttachKeyboard(Keyboard& keyboard) { breakKeyboard.store(&keyboard); }

void DetachKeyboard() { breakKeyboard.store(nullptr); }

void Uninstall() {
  if (!installed) return;
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGPIPE, &previousPipe, nullptr);
  for (std::size_t i = 0; i < std::size(kFlagSignals); ++i) {
    ::sigaction(kFlagSignals[i], &previousFlag[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    ::sigaction(kCrashSignals[i], &previousCrash[i], nullptr);
  }
  breakKeyboard.store(nullptr);
  crashTtyFd = -1;
  installed = false;
}

void SetCursorRow(int row) { cursorRow.store(row < 1 ? 1 : (row > 99 ? 99 : row)); }

int WakeFd() { return wakePipe[0]; }

void EmptyWakePipe() {
  char buffer[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

Pending Take() {
  // Flags first, pipe second: a handler that runs in between leaves its flag set for the next
  // call, where emptying the pipe first would take its flag now and leave its byte behind.
  Pending pending;
  pending.terminate = terminateSignal.load();
  pending.suspend = suspendRequested.exchange(false);
  pending.resumed = resumed.exchange(false);
  pending.resized = resized.exchange(false);
  EmptyWakePipe();
  return pending;
}

bool AnyPending() {
  return terminateSignal.load(std::memory_order_relaxed) != 0 ||
         suspendRequested.load(std::memory_order_relaxed) ||
         resumed.load(std::memory_order_relaxed) || resized.load(std::memory_order_relaxed);
}

int TerminateRequested() { return terminateSignal.load(); }

void SetCommandProcess(pid_t process) { commandProcess.store(process); }

void StopProcess() {
  struct sigaction previous {};
  SetHandler(SIGTSTP, SIG_DFL, 0, &previous);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &previous, nullptr);
  resumed.store(false);
}

void SetSuspendByDefault(bool byDefault) {
  if (byDefault) {
    SetHandler(SIGTSTP, SIG_DFL, 0, nullptr);
  } else {
    SetHandler(SIGTSTP, OnFlag, SA_RESTART, nullptr);
  }
}

void RaiseAgain(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace orivane::terminal_signals
