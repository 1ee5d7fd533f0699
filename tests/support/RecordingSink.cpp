/*
 * Keeps played tones in a list under one mutex, and one condition variable wakes those who wait.
 * While held, Play blocks before it records, until a release is left, the hold ends or the
 * interrupt is cancelled.
 */
#include "support/RecordingSink.h"

namespace orivane::support {

void RecordingSink::Play(const Tone& tone, ToneInterrupt& interrupt) {
  std::unique_lock lock(mutex_);
  if (holding_) {
    blocked_ = true;
    changed_.notify_all();
    // The interrupt wakes its own waiters, not this one, so it is looked at in short steps.
    while (released_ == 0 && holding_ && !interrupt.Cancelled()) {
      changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
    // Each tone let through uses up one release: after Release(2) two tones pass and the third
    // blocks.
    if (released_ > 0) --released_;
    blocked_ = false;
  }
  tones_.push_back(tone);
  changed_.notify_all();
}

std::vector<Tone> RecordingSink::Tones() const {
  std::lock_guard lock(mutex_);
  return tones_;
}

void RecordingSink::Hold() {
  std::lock_guard lock(mutex_);
  holding_ = true;
}

void RecordingSink::Release(int tones) {
  {
    std::lock_guard lock(mutex_);
    if (tones < 0) {
      holding_ = false;
    } else {
      released_ += tones;
    }
  }
  changed_.notify_all();
}

bool RecordingSink::WaitUntilBlocked(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return blocked_; });
}

}  // namespace orivane::support
