#include "terminal/TerminalBackend.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "console/EndOfRun.h"
#include "terminal/CommandProcess.h"
#include "terminal/TerminalSignals.h"

namespace orivane {

namespace {

bool TerminalClosed(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

// Milliseconds until `when` for poll(), never negative.
int MillisecondsUntil(TerminalBackend::Clock::time_point when) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(when - TerminalBackend::Clock::now());
  return static_cast<int>(std::max<long>(0, left.count()));
}

// poll()'s timeout: none (-1) or `every` milliseconds, and never past `deadline`.
int TimeoutUntil(int every, const std::optional<TerminalBackend::Clock::time_point>& deadline) {
  if (!deadline) return every;
  const int left = MillisecondsUntil(*deadline);
  return every < 0 ? left : std::min(every, left);
}

// Keeps the crash handler told which process to take along, and whether to take the terminal's
// foreground back from it.
struct CommandProcessScope {
  CommandProcessScope(pid_t child, bool ownGroup, bool foreground) {
    terminal_signals::SetCommandProcess(child, ownGroup, foreground);
  }
  ~CommandProcessScope() { terminal_signals::SetCommandProcess(0); }
  CommandProcessScope(const CommandProcessScope&) = delete;
  CommandProcessScope& operator=(const CommandProcessScope&) = delete;
};

// While an ending waits for a command's group, the interpreter's orphans come to the run rather
// than to the system's first process, so that the run can see them end.
struct OrphansComeHere {
  OrphansComeHere() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~OrphansComeHere() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
  OrphansComeHere(const OrphansComeHere&) = delete;
  OrphansComeHere& operator=(const OrphansComeHere&) = delete;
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
    ReadWindowSize();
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

void TerminalBackend::DeliverReplies() {
  for (const TerminalReply& reply : decoder_.TakeReplies()) {
    if (reply.kind == TerminalReply::kDeviceAttributes) attributesCame_ = true;
    if (replied_) replied_(reply);
  }
}

void TerminalBackend::Ask(Keyboard& keyboard, std::string_view question,
                          std::chrono::milliseconds limit) {
  if (question.empty()) return;
  attributesCame_ = false;
  decoder_.AwaitReplies(true);
  struct AwaitingEnds {
    KeyDecoder& decoder;
    ~AwaitingEnds() { decoder.AwaitReplies(false); }
  } awaitingEnds{decoder_};
  terminal_.Write(question);
  const Clock::time_point until = Clock::now() + limit;
  // A reply begun holds the wait to its end or its silence, but a terminal that never stops
  // sending does not hold it for ever: what is left of the reply is still the terminal's after.
  const Clock::time_point latest = until + KeyDecoder::kAwaitedReplySilence;
  while (!attributesCame_) {
    const Clock::time_point now = Clock::now();
    if (now >= latest || (now >= until && !decoder_.InAwaitedReply())) return;
    const Clock::time_point end = now < until ? until : latest;
    const auto deadline = decoder_.Deadline();
    const Clock::time_point wake = deadline && *deadline < end ? *deadline : end;
    pollfd fds[2] = {{terminal_.InputFd(), POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, MillisecondsUntil(wake));
    // A signal, or a terminal gone: the run's first wait sees to it.
    if (ready < 0 && errno != EINTR) return;
    if (ready > 0 && ((fds[1].revents & POLLIN) != 0 || TerminalClosed(fds[0].revents))) return;
    if (terminal_signals::AnyPending()) return;
    ReadInput(keyboard, ready > 0 && (fds[0].revents & POLLIN) != 0);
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
  DeliverReplies();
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

int TerminalBackend::WaitForCommand(pid_t child) {
  CommandProcess command(child, command_.ownGroup);
  const CommandProcessScope scope(child, command_.ownGroup, command_.foregroundTerminal >= 0);
  std::optional<OrphansComeHere> orphans;
  int ending = 0;
  std::optional<Clock::time_point> killAt;
  // Without a process descriptor or the wake-up pipe the command is looked at every 100 ms.
  const int every = command.Fd() >= 0 && terminal_signals::WakeFd() >= 0 ? -1 : 100;
  pollfd fds[3] = {{command.Fd(), POLLIN, 0},
                   {terminal_signals::WakeFd(), POLLIN, 0},
                   {terminal_.InputFd(), 0, 0}};
  int status = -1;
  for (;;) {
    // In a group of its own the command is stopped alone by Ctrl+Z, and the run follows it.
    if (const std::optional<int> changed = command.Changed(command.Group() != 0)) {
      if (!WIFSTOPPED(*changed)) {
        status = *changed;
        break;
      }
      if (ending == 0) StopWithCommand(command.Group());
      continue;
    }
    if (killAt && Clock::now() >= *killAt) {
      command.Signal(SIGKILL);
      status = command.Reap();
      break;
    }
    const int ready = ::poll(fds, 3, TimeoutUntil(every, killAt));
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) terminal_signals::EmptyWakePipe();
    if (ending == 0) {
      ending = terminal_signals::TerminateRequested();
      if (ending == 0 && ready > 0 && TerminalClosed(fds[2].revents)) ending = SIGHUP;
      if (ending != 0) {
        if (command.Group() != 0) orphans.emplace();
        command.Signal(ending);
        // A stopped group takes the signal only once it runs again.
        if (command.Group() != 0) command.Signal(SIGCONT);
        killAt = Clock::now() + kCommandGrace;
        fds[2].fd = -1;  // a closed terminal stays readable-for-hang-up: poll it no more
      }
    }
  }
  if (ending != 0) {
    WaitForGroup(command, *killAt);
    throw EndOfRun{0, ending};
  }
  // Ctrl+\ typed while the command had the terminal reached it alone; where it ended the command
  // it ends the run too, as it would have in one group.
  if (command.Group() != 0 && status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT) {
    throw EndOfRun{0, SIGQUIT};
  }
  return status;
}

void TerminalBackend::WaitForGroup(const CommandProcess& command, Clock::time_point killAt) {
  // The rest of the group has the interpreter's time to end; members that are not the run's
  // children end unseen, so the group is looked at every 10 ms.
  while (command.GroupLeft()) {
    if (Clock::now() >= killAt) {
      command.Signal(SIGKILL);
      command.ReapGroup();
      return;
    }
    pollfd wake{terminal_signals::WakeFd(), POLLIN, 0};
    if (::poll(&wake, 1, TimeoutUntil(10, killAt)) > 0) terminal_signals::EmptyWakePipe();
  }
}

void TerminalBackend::StopWithCommand(pid_t group) {
  // As a shell does for a job it runs: the terminal taken back with the command's modes noted,
  // the run stopped; on resume the modes and the terminal handed back and the group continued.
  const std::optional<termios> commandModes = terminal_.CurrentModes();
  terminal_.TakeForeground();
  terminal_signals::StopProcess();
  if (commandModes) terminal_.PutModes(*commandModes);
  terminal_.HandForeground(group);
  ::kill(-group, SIGCONT);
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

void TerminalBackend::ReadWindowSize() {
  const WindowSize size = terminal_.Size();
  painter_.SetWindowSize(size.rows, size.columns);
}

void TerminalBackend::Retake() {
  session_.TakeBack();
  // A resize while the run was stopped went to the shell.
  ReadWindowSize();
  painted_ = false;
  painter_.Invalidate();
}

void TerminalBackend::BeginExternalCommand(const Screen& /*screen*/) {
  // The console has just presented the screen; the cursor is handed over where it stands. Keys
  // typed for the run stay the run's.
  HoldWaitingInput();
  // The command gets a group of its own and the terminal's foreground where the run has that
  // foreground to give; elsewhere (the terminal is not the run's controlling one) it runs in the
  // run's own group.
  command_ = terminal_.RunInForeground() ? CommandStart{true, terminal_.InputFd()} : CommandStart{};
  session_.LendOut();
  terminal_signals::SetSuspendByDefault(true);
}

void TerminalBackend::EndExternalCommand(const Screen& screen) {
  // The foreground first: from the background, setting the modes would stop the run.
  if (command_.foregroundTerminal >= 0) terminal_.TakeForeground();
  command_ = {};
  terminal_signals::SetSuspendByDefault(false);
  session_.TakeBack();
  // A resize while the command had the terminal went to the command.
  ReadWindowSize();
  painted_ = false;
  // What the command wrote stays until the program writes those cells again.
  painter_.CommandWroteOver(screen.Revision());
}

}  // namespace orivane
