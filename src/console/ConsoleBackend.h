#pragma once

#include "console/Keyboard.h"
#include "console/Screen.h"

namespace orivane {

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
};

}  // namespace orivane
