#include "app/TerminalHost.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "sound/BellSink.h"
#include "sound/SoundChoice.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Painter.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalBackend.h"
#include "terminal/TerminalSignals.h"
#include "terminal/Terminfo.h"

namespace orivane {

namespace {

int Refuse(const std::string& why) {
  std::fprintf(stderr, "orivane: %s.\n", why.c_str());
  return 1;
}

// Blocks the signals the run acts on while the threads the console starts (the speaker's) are
// created, so that they inherit the block and every such signal comes to the main thread, which
// reads the keys: a Ctrl+C must raise the break before the key typed after it is read.
class SpeakerSignalMask {
 public:
  SpeakerSignalMask() {
    sigset_t run;
    sigemptyset(&run);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGQUIT}) {
      sigaddset(&run, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &run, &main_);
  }
  ~SpeakerSignalMask() { Restore(); }
  SpeakerSignalMask(const SpeakerSignalMask&) = delete;
  SpeakerSignalMask& operator=(const SpeakerSignalMask&) = delete;

  // Gives the main thread its own mask back.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    ::pthread_sigmask(SIG_SETMASK, &main_, nullptr);
  }

 private:
  sigset_t main_{};
  bool restored_ = false;
};

// The cursor the run takes over. The program clears the screen before it shows anything, so the
// terminal's contents are not read back; the shape is the terminal's own, given back at the end.
CursorState FoundCursor() { return CursorState{1, 1, CursorShape{6, 7}, true}; }

}  // namespace

int HostOnTerminal(const std::function<int(Console&)>& run) {
  // Everything is checked before the terminal is touched.
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    return Refuse("needs a terminal: standard input and standard output must both be one");
  }
  const TerminfoEntry entry = ReadTerminfo(std::getenv("TERM"), STDOUT_FILENO);
  if (!entry.usable) return Refuse("cannot draw its screen here: " + entry.problem);

  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  const CursorState found = FoundCursor();
  Painter painter(entry.traits, found.shape);
  std::string crashRestore = painter.RestoreWithoutCursor();
  if (entry.traits.linuxConsole) crashRestore += BellSink::kLinuxBellReset;

  // Raw mode as soon as a crash can no longer leave it behind: until then the line discipline
  // still cooks what is typed (an ENTER becomes a line feed, a DEL erases).
  terminal_signals::Install(STDOUT_FILENO, terminal.SavedModes(), crashRestore);
  if (!terminal.EnterRawMode()) {
    terminal_signals::Uninstall();
    return Refuse("cannot set the terminal up");
  }

  KeyDecoder decoder(EscDelayFromEnvironment(std::getenv("ESCDELAY")));
  for (const auto& [sequence, key] : entry.keys) decoder.AddSequence(sequence, key);

  TerminalBackend backend(terminal, painter, decoder);
  int status = 0;
  int signal = 0;
  std::exception_ptr failure;
  std::string goodbye;
  {
    SpeakerSignalMask speakerMask;
    Console console(backend,
                    MakeToneSink(SoundChoiceFrom(std::getenv("ORIVANE_SOUND")), STDOUT_FILENO,
                                 entry.traits.linuxConsole),
                    found);
    speakerMask.Restore();
    backend.SetRefusedKeyHandler([&console] { console.RefuseKey(); });
    terminal_signals::AttachKeyboard(console.GetKeyboard());
    // Only now: a resize before the handlers were in would have gone unseen.
    const WindowSize size = terminal.Size();
    painter.SetWindowSize(size.rows, size.columns);
    terminal.Write(Painter::StartSequence());
    try {
      status = run(console);
    } catch (const TerminationRequest& request) {
      // The run has unwound: its banner file is closed with what it held.
      signal = request.signal;
    } catch (...) {
      failure = std::current_exception();
    }
    goodbye = painter.Restore(console.GetScreen());
    if (entry.traits.linuxConsole) goodbye += BellSink::kLinuxBellReset;
    terminal_signals::DetachKeyboard();
  }  // the speaker stops here, before the terminal is given back
  // The same on every way out.
  terminal.Write(goodbye);
  terminal.LeaveRawMode();
  terminal_signals::Uninstall();
  if (failure) std::rethrow_exception(failure);
  if (signal != 0) terminal_signals::RaiseAgain(signal);
  return status;
}

}  // namespace orivane
