/*
 * Passes a cut-short request to a playing sink through a mutex-guarded flag that stays set until
 * Reset.
 */
#include "console/ToneSink.h"

namespace orivane {

void ToneInterrupt::Cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (relay_) relay_();
  }
  wake_.notify_all();
}

void ToneInterrupt::Relay(std::function<void()> relay) {
  std::lock_guard lock(mutex_);
  relay_ = std::move(relay);
  // A cancel that came before the relay was set would otherwise not reach it.
  if (cancelled_ && relay_) relay_();
}

void ToneInterrupt::Reset() {
  std::lock_guard lock(mutex_);
  cancelled_ = false;
}

bool ToneInterrupt::Cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool ToneInterrupt::WaitFor(std::chrono::duration<double> time) {
  std::unique_lock lock(mutex_);
  // The flag is tested before sleeping, so an earlier cancel returns at once.
  return wake_.wait_for(lock, time, [this] { return cancelled_; });
}

void SilentSink::Play(const Tone& tone, ToneInterrupt& interrupt) {
  interrupt.WaitFor(std::chrono::duration<double>(tone.seconds));
}

}  // namespace orivane
