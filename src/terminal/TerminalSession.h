#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orivane {

// What a run has changed about the terminal and the process, each change with its undo, so that
// the terminal is given back in one order on every way out: the undos run in reverse, once. A
// change that can be redone (raw mode, the start sequence) is also undone while the terminal is
// lent out (a stop with Ctrl+Z, a system command) and redone when it comes back.
//
// A crash signal cannot run these: the signal handlers keep their own async-signal-safe undo (the
// saved modes and precomputed bytes).
class TerminalSession {
 public:
  TerminalSession() = default;
  ~TerminalSession() { End(); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void Changed(std::function<void()> undo, std::function<void()> redo = {});

  void LendOut();
  // Redoes what can be redone, whether or not it was lent out.
  void TakeBack();
  void End();
  // While End runs its undos: the terminal is given back for good, not lent out.
  bool Ending() const { return ending_; }

  // A failure at the edge of the system that the run could live with; said on standard error
  // once the terminal has been given back, where the user can read it.
  void NoteProblem(std::string problem);
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  struct Change {
    std::function<void()> undo;
    std::function<void()> redo;
  };
  std::vector<Change> changes_;
  bool lentOut_ = false;
  bool ending_ = false;
  std::vector<std::string> problems_;
};

}  // namespace orivane
