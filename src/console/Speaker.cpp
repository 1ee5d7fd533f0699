#include "console/Speaker.h"

#include <algorithm>
#include <cmath>

#include "console/ErrorNumbers.h"
#include "console/RunError.h"

namespace orivane {

Speaker::Speaker(std::unique_ptr<ToneSink> sink)
    : sink_(std::move(sink)), worker_([this] { Work(); }) {}

Speaker::~Speaker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  interrupt_.Cancel();
  changed_.notify_all();
  worker_.join();
}

void Speaker::Beep() { Enqueue(kBeep); }

void Speaker::PlayTone(int frequency, double durationTicks) {
  if (!(durationTicks >= 0 && durationTicks <= 67108864.0)) throw RunError(errors::kBadArgument);
  if (durationTicks == 0) {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) interrupt_.Cancel();
    return;
  }
  if (frequency < 37 || frequency > 32767) throw RunError(errors::kBadArgument);
  // The timer counts in 1/32 ticks.
  const double thirtySeconds = std::max(1.0, std::round(durationTicks * 32.0));
  Enqueue(Tone{static_cast<double>(frequency), thirtySeconds / 32.0 * kTickSeconds});
}

void Speaker::Enqueue(const Tone& tone) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kQueueLimit; });
  queue_.push_back(tone);
  changed_.notify_all();
}

void Speaker::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty(); });
}

void Speaker::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    const Tone tone = queue_.front();
    interrupt_.Reset();
    lock.unlock();
    sink_->Play(tone, interrupt_);
    lock.lock();
    if (queue_.size() == 1) {
      // The last tone has sounded: quiet the device before anyone waiting in Drain goes on.
      lock.unlock();
      sink_->Quiet();
      lock.lock();
    }
    if (!queue_.empty()) queue_.pop_front();
    changed_.notify_all();
  }
}

}  // namespace orivane
