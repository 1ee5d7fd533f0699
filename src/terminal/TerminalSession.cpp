#include "terminal/TerminalSession.h"

#include <utility>

namespace orivane {

void TerminalSession::Changed(std::function<void()> undo, std::function<void()> redo) {
  changes_.push_back(Change{std::move(undo), std::move(redo)});
}

void TerminalSession::LendOut() {
  if (lentOut_) return;
  lentOut_ = true;
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    if (change->redo) change->undo();
  }
}

void TerminalSession::TakeBack() {
  // Also without a LendOut: after a stop from outside the terminal may have been changed anyway.
  lentOut_ = false;
  for (Change& change : changes_) {
    if (change.redo) change.redo();
  }
}

void TerminalSession::End() {
  ending_ = true;
  while (!changes_.empty()) {
    Change change = std::move(changes_.back());
    changes_.pop_back();
    // What is lent out has been undone already.
    if (!(lentOut_ && change.redo)) change.undo();
  }
  lentOut_ = false;
  ending_ = false;
}

void TerminalSession::NoteProblem(std::string problem) { problems_.push_back(std::move(problem)); }

}  // namespace orivane
