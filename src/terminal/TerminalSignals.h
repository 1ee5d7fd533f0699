#pragma once

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/Keyboard.h"

namespace orivane {

// The signals a run on a terminal cares about. Handlers only set flags and write to a self-pipe
// that the key wait polls; everything else happens on the main thread.
namespace terminal_signals {

struct Pending {
  int terminate = 0;  // SIGTERM or SIGHUP, 0 when none
  bool suspend = false;
  bool resumed = false;
  bool resized = false;
};

// Installs the handlers. Crash signals write `restore` and put `modes` back on `ttyFd` before
// they are raised again. Returns what the system refused, in words (nothing, normally).
std::vector<std::string> Install(int ttyFd, const termios& modes, std::string_view restore);
// The handled signals that are sent to the process rather than raised by a faulting thread: a
// thread of the run's own blocks them, so that each comes to the main thread, which reads the keys.
sigset_t SentSignals();
// From now on SIGINT raises this keyboard's break flag.
void AttachKeyboard(Keyboard& keyboard);
// The keyboard is going away: from now on SIGINT raises nothing.
void DetachKeyboard();
// Puts the dispositions found at Install back.
void Uninstall();
// Replaces the bytes a crash writes (as Install took them), once more is known of the terminal.
void SetCrashRestore(std::string_view restore);
// Keeps the crash restore string's cursor row current (1-25).
void SetCursorRow(int row);

// Readable when a signal has arrived.
int WakeFd();
// Takes the flags that have been set, then empties the self-pipe.
Pending Take();
// Empties the self-pipe only. A byte can be there with no flag behind it (the flag was taken, or
// cleared by StopProcess, after the byte was written); left there, it would wake every poll.
void EmptyWakePipe();
// Cheap check without emptying anything.
bool AnyPending();
// SIGTERM or SIGHUP once one has arrived, else 0; takes nothing.
int TerminateRequested();
// Makes the key wait (or any poll on WakeFd) return; safe from any thread. A child that ends or
// stops (SIGCHLD) does this too.
void Wake();

// The process a system command runs in while the run waits for it, 0 when none: a crash signal
// ends it too, with its whole process group where it has one of its own (`ownGroup`), so that a
// killed run leaves nothing running on the terminal; where that group has the terminal's
// foreground (`foreground`), the run takes it back before it restores the terminal.
void SetCommandProcess(pid_t process, bool ownGroup = false, bool foreground = false);

// Ctrl+Z: stops the process the way the default action would; returns after SIGCONT, whose own
// flag it clears (the caller takes the terminal back itself).
void StopProcess();
// While a command runs in the foreground, Ctrl+Z should stop it and us together.
void SetSuspendByDefault(bool byDefault);

// Ends the process by `signal` with its default action.
[[noreturn]] void RaiseAgain(int signal);

}  // namespace terminal_signals
}  // namespace orivane
