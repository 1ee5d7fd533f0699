#pragma once

// Runs a program (by default the built orivane) in a pseudo-terminal and reads its screen back
// through libvterm (PtyScreen): end-to-end tests and benchmarks drive the real binary with it.
//
//   orivane::support::PtySession session({.rows = 25, .columns = 80, .workDir = dir});
//   ASSERT_TRUE(session.WaitForText(1, 2, "ORIVANE"));     // polls the pty, 5 s at most
//   session.Send("\x1b");                                  // the keys, as a terminal sends them
//   ASSERT_TRUE(session.WaitForExit());
//   EXPECT_EQ(session.ExitCode(), 0);
//   EXPECT_EQ(session.Screen().CursorRow(), 16);
//   EXPECT_TRUE(session.ModesRestored());                  // termios as before the run
//
// The child is started by the launcher (support/ChildProcess.h) with its clean environment (PATH,
// HOME, LANG=C.UTF-8, as libvterm reads UTF-8, ORIVANE_SOUND=off) and TERM=xterm-256color, then
// `env`'s changes: "NAME=value" sets NAME, "NAME=" sets it empty, "NAME" alone removes it.
// Nothing here sleeps for a fixed time: waits poll the pty until the condition holds or the
// timeout passes. The child is killed when the session ends.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/ChildProcess.h"
#include "support/PtyScreen.h"

namespace orivane::support {

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  // Changes to the child's environment, after TERM=xterm-256color.
  EnvChanges env = {};
  std::string workDir = {};  // empty: the test's own working directory
  std::string program = {};  // empty: the built orivane (next to tests/ and bench/)
  std::vector<std::string> args = {};
  // Typed before the program starts, so the line discipline of the terminal's normal mode takes
  // them in first (an ENTER turned into a line feed).
  std::string typedBeforeStart = {};
  // On the terminal's screen before the program starts, as a shell's earlier output would be.
  std::string shownBeforeStart = {};
  // Run the program as a job of its own under a small session leader, as a shell with job
  // control does, so that Ctrl+Z can stop it (a stop is ignored in an orphaned process group).
  bool jobControl = false;
  // The session leader ignores SIGHUP, as a shell started with nohup does: when the terminal
  // closes, no hang-up signal reaches the program. Implies `jobControl`.
  bool leaderIgnoresHangUp = false;
  // What the terminal answers when the program asks about it, as a real one does: passed back
  // to the program on its input.
  PtyAnswers answers = PtyAnswers::kAll;
};

class PtySession {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration kDefaultTimeout{5000};

  explicit PtySession(PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Bytes typed at the terminal.
  void Send(std::string_view bytes);
  // Reads whatever output has arrived, without waiting.
  void Pump();
  // Waits (polling the pty) until `condition` holds; false after `timeout`.
  bool WaitUntil(const std::function<bool()>& condition, Duration timeout = kDefaultTimeout);
  // Waits until the cells from (row, column) show `utf8`.
  bool WaitForText(int row, int column, std::string_view utf8, Duration timeout = kDefaultTimeout);
  // Waits until the program has ended, reading its output to the end.
  bool WaitForExit(Duration timeout = kDefaultTimeout);
  // Waits until the program has put the terminal in raw mode: keys sent from then on are
  // type-ahead for its first key wait (sent earlier, the line discipline still cooks them).
  bool WaitForRawMode(Duration timeout = kDefaultTimeout);
  // Waits until the program has stopped itself (Ctrl+Z); needs `jobControl`.
  bool WaitForStop(Duration timeout = kDefaultTimeout);
  bool Stopped() const;
  // CPU time the program has used so far (user and system, in whole clock ticks).
  double CpuSeconds() const;

  // The window changes size (the program gets SIGWINCH).
  void Resize(int rows, int columns);
  void Signal(int signal);
  // The terminal goes away, as when its window is closed: the pty's master side is closed.
  void CloseTerminal();

  PtyScreen& Screen() { return screen_; }
  pid_t Pid() const { return pid_; }  // the program's own process
  bool Exited() const { return exited_; }
  // Exit code when the program exited normally, else -1.
  int ExitCode() const;
  // The signal that ended the program, else 0.
  int TermSignal() const;

  // Every byte the program has written so far.
  const std::string& Output() const { return output_; }
  // The terminal's foreground process group (the group its input and signal keys go to).
  pid_t ForegroundGroup() const;
  // The terminal's modes now, and as they were before the program started.
  termios Modes() const;
  const termios& InitialModes() const { return initialModes_; }
  // The line discipline is as it was before the program started (echo, canonical input, ...).
  bool ModesRestored() const;
  // Bytes typed at the terminal that no one has read: after the run, what the shell would get.
  int UnreadInput() const;
  // What a shell does with those bytes while the program is stopped: it takes them. Returns how
  // many there were.
  int TakeUnreadInput();

 private:
  bool ReadOnce(int timeoutMs);
  void Reap(bool block, int options = 0);

  PtyScreen screen_;
  int master_ = -1;
  int slave_ = -1;     // kept open so the tty (and its modes) outlive the child
  pid_t pid_ = -1;     // the program
  pid_t leader_ = -1;  // the child this process waits for: the program or its session leader
  bool exited_ = false;
  int status_ = 0;
  std::string output_;
  termios initialModes_{};
  PtyAnswers answers_;
};

}  // namespace orivane::support
