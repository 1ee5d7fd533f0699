#include "support/RecordingSink.h"

namespace orivane::testing {

void RecordingSink::Play(const Tone& tone, ToneInterrupt& /*interrupt*/) {
  std::unique_lock lock(mutex_);
  if (holding_) {
    blocked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_ > 0 || !holding_; });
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

void RecordingSink::WaitUntilBlocked() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return blocked_; });
}

}  // namespace orivane::testing
