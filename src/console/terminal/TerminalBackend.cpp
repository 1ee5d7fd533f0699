#include "console/terminal/TerminalBackend.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <cerrno>

#include "console/terminal/TerminalSignals.h"

namespace orivane {

namespace {

bool TerminalClosed(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

}  // namespace

TerminalBackend::TerminalBackend(Terminal& terminal, Painter& painter, KeyDecoder& decoder)
    : terminal_(terminal), painter_(painter), decoder_(decoder), lastFrame_(Clock::now()) {}

bool TerminalBackend::HandleSignals() {
  if (!terminal_signals::AnyPending()) return false;
  const terminal_signals::Pending pending = terminal_signals::Take();
  if (pending.terminate != 0) throw TerminationRequest{pending.terminate};
  if (pending.suspend) {
    Release(lastScreen_);
    terminal_signals::StopProcess();
    Reacquire();
  } else if (pending.resumed) {
    // Stopped from outside (SIGSTOP): the terminal may have been used meanwhile.
    Reacquire();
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

void TerminalBackend::ReadInput(Keyboard& keyboard, bool pollSaidReadable) {
  char buffer[4096];
  for (bool first = true;; first = false) {
    const long got = terminal_.ReadAvailable(buffer, sizeof buffer);
    // Readable yet nothing to read is the end of the terminal's input: it has closed.
    if (got < 0 || (got == 0 && first && pollSaidReadable)) throw TerminationRequest{SIGHUP};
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
  int timeout = -1;
  if (auto deadline = decoder_.Deadline()) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    timeout = left > 0 ? static_cast<int>(left) : 0;
  }
  pollfd fds[2] = {{terminal_.InputFd(), POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
  if (ready < 0 && errno != EINTR) throw TerminationRequest{SIGHUP};
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) terminal_signals::EmptyWakePipe();
  HandleSignals();
  // A terminal that has gone away may leave the hang-up signal to someone else (a session leader
  // that ignores it): it is the same ending. Keys it still held are for no one.
  if (ready > 0 && TerminalClosed(fds[0].revents)) throw TerminationRequest{SIGHUP};
  ReadInput(keyboard, ready > 0 && (fds[0].revents & POLLIN) != 0);
}

void TerminalBackend::DiscardInput() {
  // Keys typed since the last read would otherwise be left to the shell.
  ::tcflush(terminal_.InputFd(), TCIFLUSH);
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

void TerminalBackend::Release(const Screen* screen) {
  terminal_.Write(screen != nullptr ? painter_.Restore(*screen) : painter_.RestoreWithoutCursor());
  terminal_.LeaveRawMode();
}

void TerminalBackend::TakeTerminal() {
  terminal_.EnterRawMode();
  terminal_.Write(Painter::StartSequence());
  painted_ = false;
}

void TerminalBackend::Reacquire() {
  TakeTerminal();
  painter_.Invalidate();
}

void TerminalBackend::BeginExternalCommand(const Screen& screen) {
  // The console has just presented the screen.
  Release(&screen);
  terminal_signals::SetSuspendByDefault(true);
}

void TerminalBackend::EndExternalCommand(const Screen& screen) {
  terminal_signals::SetSuspendByDefault(false);
  TakeTerminal();
  // What the command wrote stays until the program writes those cells again.
  painter_.CommandWroteOver(screen.Revision());
}

}  // namespace orivane
