#pragma once

#include <atomic>
#include <deque>

#include "text/Bytes.h"

namespace orivane {

// The keys typed and not yet taken, oldest first, and the break flag. A key is one byte, or two
// (0, then the PC scan code) for a key without a character.
class Keyboard {
 public:
  // Never waits: the empty string when no key is queued.
  Bytes PollKey();
  void Push(Bytes key) { queue_.push_back(std::move(key)); }
  bool HasKeys() const { return !queue_.empty(); }
  void DiscardKeys() { queue_.clear(); }

  // The break key only raises the flag; it may come from a signal handler.
  void RaiseBreak() { breakFlag_.store(true, std::memory_order_relaxed); }
  bool BreakRaised() const { return breakFlag_.load(std::memory_order_relaxed); }
  // Clears the flag and says whether it was set.
  bool TakeBreak() { return breakFlag_.exchange(false, std::memory_order_relaxed); }

 private:
  std::deque<Bytes> queue_;
  std::atomic<bool> breakFlag_{false};
};

}  // namespace orivane
