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

// What the run does with each signal it handles, in one list: the handlers are installed from it
// and the threads that must leave these signals to the main thread block from it.
enum class Role {
  kBreak,  // Ctrl+C: the break key
  kFlag,   // noted for the main thread, which acts on it at its next wait
  kQuit,   // Ctrl+\: sent from outside, ends the run as a crash does
  kFault,  // raised by the thread that faults: no mask can send it elsewhere
  kIgnore  // a closed terminal shows up as a hang-up; writing to it must not end the process
};
struct Handled {
  int signal;
  Role role;
};
constexpr Handled kHandled[] = {
    {SIGINT, Role::kBreak},  {SIGTERM, Role::kFlag},  {SIGHUP, Role::kFlag},
    {SIGTSTP, Role::kFlag},  {SIGCONT, Role::kFlag},  {SIGWINCH, Role::kFlag},
    {SIGCHLD, Role::kFlag},  {SIGQUIT, Role::kQuit},  {SIGSEGV, Role::kFault},
    {SIGBUS, Role::kFault},  {SIGFPE, Role::kFault},  {SIGILL, Role::kFault},
    {SIGABRT, Role::kFault}, {SIGPIPE, Role::kIgnore}};

std::atomic<Keyboard*> breakKeyboard{nullptr};
std::atomic<int> terminateSignal{0};
std::atomic<bool> suspendRequested{false};
std::atomic<bool> resumed{false};
std::atomic<bool> resized{false};
std::atomic<int> cursorRow{1};
std::atomic<pid_t> commandProcess{0};
std::atomic<bool> commandGroup{false};
std::atomic<bool> commandForeground{false};
int wakePipe[2] = {-1, -1};

// What a crash handler needs, filled in before any handler is installed.
int crashTtyFd = -1;
termios crashModes{};
char crashRestore[256];
std::atomic<std::size_t> crashRestoreLength = 0;

struct sigaction previousActions[std::size(kHandled)]{};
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

// Only async-signal-safe calls: kill, sigprocmask, tcsetpgrp, write, tcsetattr, raise.
void OnCrash(int signal) {
  if (const pid_t command = commandProcess.load(); command > 0) {
    ::kill(commandGroup.load() ? -command : command, SIGKILL);
    if (commandForeground.load() && crashTtyFd >= 0) {
      sigset_t ttou;
      sigemptyset(&ttou);
      sigaddset(&ttou, SIGTTOU);
      ::sigprocmask(SIG_BLOCK, &ttou, nullptr);
      ::tcsetpgrp(crashTtyFd, ::getpgrp());
    }
  }
  if (crashTtyFd >= 0) {
    [[maybe_unused]] ssize_t ignored = ::write(crashTtyFd, crashRestore, crashRestoreLength.load());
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
bool SetHandler(int signal, void (*handler)(int), int flags, struct sigaction* previousAction) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return ::sigaction(signal, &action, previousAction) == 0;
}

// The handler of a role and its flags: the crash handlers run once, with the default action put
// back for the signal they raise again.
bool SetRoleHandler(const Handled& handled, struct sigaction* previousAction) {
  switch (handled.role) {
    case Role::kBreak:
      return SetHandler(handled.signal, OnBreak, SA_RESTART, previousAction);
    case Role::kFlag:
      return SetHandler(handled.signal, OnFlag, SA_RESTART, previousAction);
    case Role::kQuit:
    case Role::kFault:
      return SetHandler(handled.signal, OnCrash, SA_RESETHAND | SA_NODEFER, previousAction);
    case Role::kIgnore:
      return SetHandler(handled.signal, SIG_IGN, 0, previousAction);
  }
  return false;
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
  SetCrashRestore(restore);

  bool allSet = true;
  for (std::size_t i = 0; i < std::size(kHandled); ++i) {
    allSet = SetRoleHandler(kHandled[i], &previousActions[i]) && allSet;
  }
  if (!allSet) problems.push_back(Refused("a signal handler could not be set"));
  installed = true;
  return problems;
}

sigset_t SentSignals() {
  sigset_t sent;
  sigemptyset(&sent);
  for (const Handled& handled : kHandled) {
    if (handled.role != Role::kFault && handled.role != Role::kIgnore) {
      sigaddset(&sent, handled.signal);
    }
  }
  return sent;
}

void AttachKeyboard(Keyboard& keyboard) { breakKeyboard.store(&keyboard); }

void DetachKeyboard() { breakKeyboard.store(nullptr); }

void Uninstall() {
  if (!installed) return;
  for (std::size_t i = 0; i < std::size(kHandled); ++i) {
    ::sigaction(kHandled[i].signal, &previousActions[i], nullptr);
  }
  breakKeyboard.store(nullptr);
  crashTtyFd = -1;
  installed = false;
}

void SetCrashRestore(std::string_view restore) {
  // A crash meanwhile writes none of it rather than half.
  crashRestoreLength.store(0);
  const std::size_t length = std::min(restore.size(), sizeof crashRestore);
  std::memcpy(crashRestore, restore.data(), length);
  crashRestoreLength.store(length);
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

void SetCommandProcess(pid_t process, bool ownGroup, bool foreground) {
  // The process last: a crash between the stores reads either none or all of it.
  commandProcess.store(0);
  commandGroup.store(ownGroup);
  commandForeground.store(foreground);
  commandProcess.store(process);
}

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
