#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>

#include "console/Keyboard.h"
#include "console/Screen.h"

namespace orivane {

// How a system command is to be started, as the backend hands the terminal over: in a process
// group of its own, so that it can be signalled with everything it started, and that group made
// the terminal's foreground group (input, Ctrl+C and Ctrl+Z go to it) where the terminal is the
// run's to give. Otherwise the command runs in the run's own group.
struct CommandStart {
  bool ownGroup = false;
  int foregroundTerminal = -1;  // the terminal whose foreground the group becomes; -1 for none
};

// What the console needs from the outside world: keys in, frames out. The real terminal is one
// backend; tests use a headless one that runs the very same phases.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Moves input that has already arrived into the keyboard queue. Never blocks.
  virtual void PumpInput(Keyboard& keyboard) = 0;
  // Blocks until input arrives (or something else needs attention, such as a resize), and moves it
  // into the keyboard queue. May return with no key queued.
  virtual void WaitForInput(Keyboard& keyboard) = 0;
  // Throws away input that has arrived but is not in the keyboard queue yet (the break key drops
  // every waiting key).
  virtual void DiscardInput() {}

  // Shows the screen as it is now; called before every key wait and at the end of the run.
  virtual void Present(const Screen& screen) = 0;
  // Called after every write; a backend may show a frame now and then during long output.
  virtual void OutputWritten(const Screen& /*screen*/) {}

  // Around a system command: hand the terminal over with the cursor where the program's cursor is,
  // then take it back without painting over what the command wrote.
  virtual void BeginExternalCommand(const Screen& /*screen*/) {}
  virtual void EndExternalCommand(const Screen& /*screen*/) {}
  // How the command is to be started, once the terminal has been handed over.
  virtual CommandStart HowCommandsStart() const { return {}; }
  // Waits for the process a system command started to end, reaps it and returns its wait status
  // (-1 when there was none to be had). A backend that acts on signals does so here too: the run
  // is not deaf while a command runs.
  virtual int WaitForCommand(pid_t child);

  // The speaker's thread calls this each time a tone has left the queue.
  virtual void ToneFinished();
  // Blocks until a tone has left the queue since the last return. A backend that acts on signals
  // returns (or leaves the run) for them too: a full sound queue must not hold an ending back.
  virtual void WaitForTone();

 private:
  std::mutex toneMutex_;
  std::condition_variable toneChanged_;
  bool toneFinished_ = false;
};

}  // namespace orivane
