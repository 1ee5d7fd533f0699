#include "app/TerminalHost.h"

#include <langinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/EscDelay.h"
#include "charset/CharsetChoice.h"
#include "console/EndOfRun.h"
#include "console/LeftBehind.h"
#include "errors/ProblemReport.h"
#include "sound/BellSink.h"
#include "sound/SoundChoice.h"
#include "terminal/CursorGiveBack.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Painter.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalBackend.h"
#include "terminal/TerminalSession.h"
#include "terminal/TerminalSignals.h"
#include "terminal/Terminfo.h"

namespace orivane {

namespace {

int Refuse(const std::string& why) {
  ReportProblem(why);
  return 1;
}

// The terminal's description, or nothing when the run cannot draw on it (said on standard
// error). Everything is checked before the terminal is touched.
std::optional<TerminfoEntry> UsableTerminal() {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    Refuse(kNeedsTerminal);
    return std::nullopt;
  }
  TerminfoEntry entry = ReadTerminfo(std::getenv("TERM"), std::getenv("COLORTERM"), STDOUT_FILENO);
  if (!entry.usable) {
    Refuse("cannot draw its screen here: " + entry.problem);
    return std::nullopt;
  }
  return entry;
}

// The terminal's character set, followed as terminal programs follow it: the locale's (LC_ALL,
// LC_CTYPE, LANG), unless ORIVANE_CHARSET names one, with the terminal's own line drawing for
// the lines a set other than UTF-8 lacks. Nothing when ORIVANE_CHARSET names one it cannot write.
std::optional<TerminalCharset> UsableCharset(const LineDrawing& lineDrawing) {
  std::setlocale(LC_CTYPE, "");
  CharsetChoice choice =
      ChooseCharset(std::getenv("ORIVANE_CHARSET"), ::nl_langinfo(CODESET), lineDrawing);
  if (!choice.charset) Refuse(choice.problem);
  return std::move(choice.charset);
}

// The cursor the run takes over. The program clears the screen before it shows anything, so the
// terminal's contents are not read back; the shape is the terminal's own, given back at the end.
CursorState FoundCursor() { return CursorState{1, 1, CursorShape{6, 7}, true}; }

// What a crash writes, since it cannot run the session's undos: the cursor's colour and the rest
// of the terminal given back, and on the Linux console the bell's pitch.
std::string CrashRestore(const Painter& painter, const std::string& colorBack, bool linuxConsole) {
  std::string restore = colorBack + painter.RestoreWithoutCursor();
  if (linuxConsole) restore += BellSink::kLinuxBellReset;
  return restore;
}

// The handlers go in first, so that no signal finds the terminal raw and unguarded. A crash
// writes CrashRestore's bytes and puts the saved modes back itself.
void GuardSignals(TerminalSession& session, const Terminal& terminal, const Painter& painter,
                  bool linuxConsole) {
  for (std::string& problem : terminal_signals::Install(STDOUT_FILENO, terminal.SavedModes(),
                                                        CrashRestore(painter, {}, linuxConsole))) {
    session.NoteProblem(std::move(problem));
  }
  session.Changed([] { terminal_signals::Uninstall(); });
}

// As soon as the handlers are in: until then the line discipline cooks what is typed.
bool TakeRawMode(TerminalSession& session, Terminal& terminal) {
  if (!terminal.EnterRawMode()) return false;
  session.Changed([&terminal] { terminal.LeaveRawMode(); },
                  [&terminal] { terminal.EnterRawMode(); });
  return true;
}

// A file-size limit must show up as a short write of the banner file (error 61), not kill the
// process.
void IgnoreFileSizeSignal(TerminalSession& session) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  auto previous = std::make_shared<struct sigaction>();
  if (::sigaction(SIGXFSZ, &ignore, previous.get()) != 0) {
    session.NoteProblem(SystemFailure("the file-size signal could not be ignored", errno));
    return;
  }
  session.Changed([previous] { ::sigaction(SIGXFSZ, previous.get(), nullptr); });
}

// The start sequence (autowrap off, the PC cursor), undone by the bytes that give the shell its
// terminal back: lent out, with the cursor where the run left it; at the end, with the cursor on
// a line of its own below what the screen shows. On the Linux console the bell, whose pitch the
// run may have changed, gets its own back at the very end.
void ShowStartSequence(TerminalSession& session, Terminal& terminal, const Painter& painter,
                       const std::optional<Console>& console, bool linuxConsole) {
  if (linuxConsole) {
    session.Changed([&terminal] { terminal.Write(BellSink::kLinuxBellReset); });
  }
  terminal.Write(Painter::StartSequence());
  session.Changed(
      [&terminal, &painter, &console, &session] {
        if (!console) {
          terminal.Write(painter.RestoreWithoutCursor());
        } else if (session.Ending()) {
          terminal.Write(painter.GiveBack(console->GetScreen()));
        } else {
          terminal.Write(painter.Restore(console->GetScreen()));
        }
      },
      [&terminal] { terminal.Write(Painter::StartSequence()); });
}

// Blocks the signals the run acts on while the speaker's thread is created, so that it inherits
// the block and every such signal comes to the main thread, which reads the keys: a Ctrl+C must
// raise the break before the key typed after it is read.
class SpeakerSignalMask {
 public:
  explicit SpeakerSignalMask(TerminalSession& session) : session_(session) {
    const sigset_t sent = terminal_signals::SentSignals();
    blocked_ = Check(::pthread_sigmask(SIG_BLOCK, &sent, &main_));
  }
  ~SpeakerSignalMask() {
    if (blocked_) Check(::pthread_sigmask(SIG_SETMASK, &main_, nullptr));
  }
  SpeakerSignalMask(const SpeakerSignalMask&) = delete;
  SpeakerSignalMask& operator=(const SpeakerSignalMask&) = delete;

 private:
  bool Check(int error) {
    if (error != 0)
      session_.NoteProblem(SystemFailure("the speaker's signal mask could not be set", error));
    return error == 0;
  }

  TerminalSession& session_;
  sigset_t main_{};
  bool blocked_ = false;
};

// The console, with its speaker's thread: stopped before the terminal is given back, so that no
// tone sounds (or rings the bell) after it.
void StartConsole(TerminalSession& session, std::optional<Console>& console,
                  TerminalBackend& backend, const CursorState& found, bool linuxConsole,
                  const std::shared_ptr<SoundNotes>& soundNotes) {
  {
    const SpeakerSignalMask mask(session);
    console.emplace(backend,
                    MakeToneSink(SoundChoiceFrom(std::getenv("ORIVANE_SOUND")), STDOUT_FILENO,
                                 linuxConsole, soundNotes),
                    found);
  }
  session.Changed([&console] { console->GetSpeaker().Stop(); });
  backend.SetRefusedKeyHandler([&console] { console->RefuseKey(); });
  terminal_signals::AttachKeyboard(console->GetKeyboard());
  session.Changed([] { terminal_signals::DetachKeyboard(); });
}

// The terminal's cursor as the user had it: what the terminal says of it is given back, whenever
// its answer comes.
void FollowTheCursor(TerminalBackend& backend, CursorGiveBack& cursor, Painter& painter) {
  backend.SetReplyHandler([&cursor, &painter](const TerminalReply& reply) {
    cursor.Take(reply);
    painter.SetShapeGiveBack(cursor.ShapeBack());
  });
}

// Asks the terminal about its cursor before the first frame; then gives the cursor a colour that
// shows on the screen where the terminal's own would not and can be given back, on every way
// out, a crash's too.
void AskAboutTheCursor(TerminalSession& session, Terminal& terminal, TerminalBackend& backend,
                       CursorGiveBack& cursor, const Painter& painter, Keyboard& keyboard,
                       bool linuxConsole) {
  backend.Ask(keyboard, cursor.Question(), TerminalBackend::kAnswerWait);
  const std::string runColor = cursor.ChangeColor();
  terminal_signals::SetCrashRestore(CrashRestore(painter, cursor.ColorBack(), linuxConsole));
  if (runColor.empty()) return;
  terminal.Write(runColor);
  session.Changed([&terminal, &cursor] { terminal.Write(cursor.ColorBack()); },
                  [&terminal, runColor] { terminal.Write(runColor); });
}

// The terminal as its own variables name it, for what its cursor's reset does.
KnownTerminal TerminalFromVariables() {
  return TerminalFromEnvironment(std::getenv("KITTY_WINDOW_ID"), std::getenv("KONSOLE_VERSION"),
                                 std::getenv("TMUX"), std::getenv("STY"));
}

// How the run ended; whatever it was, the terminal is given back before anything comes of it.
struct Outcome {
  int status = 0;
  int signal = 0;
  std::exception_ptr failure;
};

Outcome RunGuarded(const std::function<int(Console&)>& run, Console& console) {
  Outcome outcome;
  try {
    outcome.status = run(console);
  } catch (const EndOfRun& end) {
    // The run has unwound: its banner file is closed with what it held.
    outcome.status = end.status;
    outcome.signal = end.signal;
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  return outcome;
}

void SayProblems(const TerminalSession& session, const Terminal& terminal) {
  for (const std::string& problem : session.Problems()) {
    ReportProblem(problem);
  }
  // A terminal that went away cannot read this; one that refused some bytes can.
  if (terminal.WriteError() != 0 && terminal.WriteError() != EIO) {
    ReportProblem(SystemFailure("writing to the terminal failed", terminal.WriteError()));
  }
}

}  // namespace

namespace {

int HostOnTerminalWithThreads(const std::function<int(Console&)>& run) {
  const std::optional<TerminfoEntry> entry = UsableTerminal();
  if (!entry) return 1;
  const std::optional<TerminalCharset> charset = UsableCharset(entry->lineDrawing);
  if (!charset) return 1;
  const bool linuxConsole = entry->traits.linuxConsole;

  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  const CursorState found = FoundCursor();
  Painter painter(entry->traits, found.shape, *charset);
  // Until the terminal says more, its shape is one the run can give back only where its reset
  // is known to do that.
  CursorGiveBack cursor(entry->traits.cursorStyle, entry->cursor, TerminalFromVariables());
  painter.SetShapeGiveBack(cursor.ShapeBack());
  KeyDecoder decoder(EscDelayFromEnvironment(std::getenv("ESCDELAY")), *charset);
  for (const auto& [sequence, key] : entry->keys) decoder.AddSequence(sequence, key);

  // Ended explicitly below, while everything its undos refer to is still there.
  TerminalSession session;
  TerminalBackend backend(terminal, painter, decoder, session);
  // Noted by the sound's threads, said once the terminal is given back; those threads are never
  // waited for beyond the speaker's stop.
  const auto soundNotes = std::make_shared<SoundNotes>();
  std::optional<Console> console;

  GuardSignals(session, terminal, painter, linuxConsole);
  if (!TakeRawMode(session, terminal)) {
    session.End();
    return Refuse("cannot set the terminal up");
  }
  IgnoreFileSizeSignal(session);
  ShowStartSequence(session, terminal, painter, console, linuxConsole);
  StartConsole(session, console, backend, found, linuxConsole, soundNotes);
  // Only now: a resize before the handlers were in would have gone unseen.
  const WindowSize size = terminal.Size();
  painter.SetWindowSize(size.rows, size.columns);

  FollowTheCursor(backend, cursor, painter);
  const Outcome outcome = RunGuarded(
      [&](Console& running) {
        AskAboutTheCursor(session, terminal, backend, cursor, painter, running.GetKeyboard(),
                          linuxConsole);
        return run(running);
      },
      *console);
  session.End();
  SayProblems(session, terminal);
  for (const std::string& line : soundNotes->Lines()) ReportProblem(line);
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  if (outcome.signal != 0) terminal_signals::RaiseAgain(outcome.signal);
  return outcome.status;
}

}  // namespace

int HostOnTerminal(const std::function<int(Console&)>& run) {
  const int status = HostOnTerminalWithThreads(run);
  // A thread stuck in a library may hold what that library's exit handlers wait for: with one
  // left behind the process ends here, its output written, without them.
  if (ThreadLeftBehind()) {
    std::fflush(nullptr);
    ::_exit(status);
  }
  return status;
}

}  // namespace orivane
