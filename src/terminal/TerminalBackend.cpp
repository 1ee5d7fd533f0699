#include "terminal/TerminalBackend.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "console/EndOfRun.h"
#include "terminal/TerminalSignals.h"

namespace orivane {

namespace {

bool TerminalClosed(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

// Readable once the process has ended; -1 where the kernel has no process descriptors.
class ProcessDescriptor {
 public:
  explicit ProcessDescriptor(pid_t process)
      : fd_(static_cast<int>(::syscall(SYS_pidfd_open, process, 0))) {}
  ~ProcessDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  ProcessDescriptor(const ProcessDescriptor&) = delete;
  ProcessDescriptor& operator=(const ProcessDescriptor&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

bool Reaped(pid_t child, int options) {
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(child, &status, options);
  } while (got < 0 && errno == EINTR);
  // Gone without a trace (ECHILD) counts as reaped: there is nothing left to wait for.
  return got == child || got < 0;
}

// Milliseconds until `when` for poll(), never negative.
int MillisecondsUntil(TerminalBackend::Clock::time_point when) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(when - TerminalBackend::Clock::now());
  return static_cast<int>(std::max<long>(0, left.count()));
}

// Keeps the crash handler told which process to take along.
struct CommandProcessScope {
  explicit CommandProcessScope(pid_t child) { terminal_signals::SetCommandProcess(child); }
  ~CommandProcessScope() { terminal_signals::SetCommandProcess(0); }
  CommandProcessScope(const CommandProcessScope&) = delete;
  CommandProcessScope& operator=(const CommandProcessScope&) = delete;
};

}  // namespace

TerminalBackend::TerminalBackend(Terminal& terminal, Painter& painter, KeyDecoder& decoder,
                                 TerminalSession& session)
    : terminal_(terminal),
      painter_(painter),
      decoder_(decoder),
      session_(session),
      lastFrame_(Clock::now()) {}

bool TerminalBackend::HandleSignals() {
  if (!terminal_signals::AnyPending()) return false;
  const terminal_signals::Pending pending = terminal_signals::Take();
  if (pending.terminate != 0) throw EndOfRun{0, pending.terminate};
  if (pending.suspend) {
    HoldWaitingInput();
    session_.LendOut();
    terminal_signals::StopProcess();
    Retake();
  } else if (pending.resumed) {
    // Stopped from outside (SIGSTOP): the terminal may have been used meanwhile.
    Retake();
  }
  if (pending.resized) {
    const WindowSize size = terminal_.Size();
    painter_.SetWindowSize(size.rows, size.columns);
    painter_.Invalidate();
  }
  // Whatever happened, the next frame must go out even if the model has not changed.
  painted_ = false;
  return true;
}

void TerminalBackend::Deliver(Keyboard& keyboard, std::vector<Bytes> keys) {
  for (Bytes& key : keys) {
    if (key.empty()) {
      if (refused_) refused_();
    } else {
      keyboard.Push(std::move(key));
    }
  }
}

void TerminalBackend::HoldWaitingInput() {
  char buffer[4096];
  long got;
  // A terminal that has gone away shows at the next wait; the bytes read so far are kept.
  while ((got = terminal_.ReadAvailable(buffer, sizeof buffer)) > 0) {
    heldInput_.append(buffer, static_cast<std::size_t>(got));
  }
}

void TerminalBackend::ReadInput(Keyboard& keyboard, bool pollSaidReadable) {
  if (!heldInput_.empty()) {
    const std::string held = std::move(heldInput_);
    heldInput_.clear();
    Deliver(keyboard, decoder_.Feed(held, Clock::now()));
  }
  char buffer[4096];
  for (bool first = true;; first = false) {
    const long got = terminal_.ReadAvailable(buffer, sizeof buffer);
    // Readable yet nothing to read is the end of the terminal's input only when the terminal says
    // it has gone: what poll saw may have been taken by the time of the read (a Ctrl+Z typed in
    // the normal mode flushes the input, a shell reads it while the run is stopped).
    if (got < 0 || (got == 0 && first && pollSaidReadable && terminal_.HungUp())) {
      throw EndOfRun{0, SIGHUP};
    }
    if (got == 0) break;
    Deliver(keyboard,
            decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), Clock::now()));
    if (static_cast<unsigned long>(got) < sizeof buffer) break;
  }
  Deliver(keyboard, decoder_.Advance(Clock::now()));
}

void TerminalBackend::PumpInput(Keyboard& keyboard) {
  HandleSignals();
  ReadInput(keyboard, false);
}

void TerminalBackend::WaitForInput(Keyboard& keyboard) {
  // After a resize or a resume the caller presents a fresh frame before waiting again.
  if (HandleSignals()) return;
  const auto deadline = decoder_.Deadline();
  const int timeout = deadline ? MillisecondsUntil(*deadline) : -1;
  pollfd fds[2] = {{terminal_.InputFd(), POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
  if (ready < 0 && errno != EINTR) throw EndOfRun{0, SIGHUP};
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) terminal_signals::EmptyWakePipe();
  // After a stop, what poll said of the input is old news.
  const bool handled = HandleSignals();
  // A terminal that has gone away may leave the hang-up signal to someone else (a session leader
  // that ignores it): it is the same ending. Keys it still held are for no one.
  if (ready > 0 && TerminalClosed(fds[0].revents)) throw EndOfRun{0, SIGHUP};
  ReadInput(keyboard, !handled && ready > 0 && (fds[0].revents & POLLIN) != 0);
}

void TerminalBackend::ToneFinished() { terminal_signals::Wake(); }

void TerminalBackend::WaitForTone() {
  if (HandleSignals()) return;
  // The terminal is looked at only for its going away; keys typed meanwhile wait in it.
  pollfd fds[2] = {{terminal_signals::WakeFd(), POLLIN, 0}, {terminal_.InputFd(), 0, 0}};
  const int ready = ::poll(fds, 2, fds[0].fd >= 0 ? -1 : 10);
  if (ready > 0 && (fds[0].revents & POLLIN) != 0) terminal_signals::EmptyWakePipe();
  HandleSignals();
  if (ready > 0 && TerminalClosed(fds[1].revents)) throw EndOfRun{0, SIGHUP};
}

void TerminalBackend::WaitForCommand(pid_t child) {
  const CommandProcessScope scope(child);
  const ProcessDescriptor process(child);
  int ending = 0;
  std::optional<Clock::time_point> killAt;
  // Without a process descriptor the child is looked at every 100 ms.
  pollfd fds[3] = {{process.Fd(), POLLIN, 0},
                   {terminal_signals::WakeFd(), POLLIN, 0},
                   {terminal_.InputFd(), 0, 0}};
  while (!Reaped(child, WNOHANG)) {
    int timeout = process.Fd() >= 0 ? -1 : 100;
    if (killAt)
      timeout =
          timeout < 0 ? MillisecondsUntil(*killAt) : std::min(timeout, MillisecondsUntil(*killAt));
    const int ready = ::poll(fds, 3, timeout);
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) terminal_signals::EmptyWakePipe();
    if (ending == 0) {
      ending = terminal_signals::TerminateRequested();
      if (ending == 0 && ready > 0 && TerminalClosed(fds[2].revents)) ending = SIGHUP;
      if (ending != 0) {
        ::kill(child, ending);
        killAt = Clock::now() + kCommandGrace;
        fds[2].fd = -1;  // a closed terminal stays readable-for-hang-up: poll it no more
      }
    }
    if (killAt && Clock::now() >= *killAt) {
      ::kill(child, SIGKILL);
      Reaped(child, 0);
      break;
    }
  }
  if (ending != 0) throw EndOfRun{0, ending};
}

void TerminalBackend::DiscardInput() {
  // Keys typed since the last read would otherwise be left to the shell.
  heldInput_.clear();
  terminal_.DiscardInput();
}

void TerminalBackend::Present(const Screen& screen) {
  lastScreen_ = &screen;
  lastFrame_ = Clock::now();
  if (painted_ && paintedRevision_ == screen.Revision()) return;
  const std::string frame = painter_.Frame(screen);
  painted_ = true;
  paintedRevision_ = screen.Revision();
  terminal_signals::SetCursorRow(screen.CursorRow());
  if (frame.empty()) return;
  terminal_.Write(frame);
}

void TerminalBackend::OutputWritten(const Screen& screen) {
  lastScreen_ = &screen;
  HandleSignals();
  if (Clock::now() - lastFrame_ >= kFrameInterval) Present(screen);
}

void TerminalBackend::Retake() {
  session_.TakeBack();
  painted_ = false;
  painter_.Invalidate();
}

void TerminalBackend::BeginExternalCommand(const Screen& /*screen*/) {
  // The console has just presented the screen; the cursor is handed over where it stands. Keys
  // typed for the run stay the run's.
  HoldWaitingInput();
  session_.LendOut();
  terminal_signals::SetSuspendByDefault(true);
}

void TerminalBackend::EndExternalCommand(const Screen& screen) {
  terminal_signals::SetSuspendByDefault(false);
  session_.TakeBack();
  painted_ = false;
  // What the command wrote stays until the program writes those cells again.
  painter_.CommandWroteOver(screen.Revision());
}

}  // namespace orivane
