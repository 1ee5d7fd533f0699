/*
 * Sounds queued tones on a worker thread, with one mutex guarding the queue and one condition
 * variable announcing its changes to both sides. The tone being played stays at the front until it
 * ends, so it still counts towards the limit. Enqueue waits for room, whereas Offer gives up at
 * once. Work plays with the lock released, so callers can queue, drop or cancel meanwhile.
 */
#include "console/Speaker.h"

#include <algorithm>
#include <cmath>

#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"

namespace orivane {

Speaker::Speaker(std::unique_ptr<ToneSink> sink, std::function<void()> toneDone)
    : sink_(std::move(sink)), toneDone_(std::move(toneDone)), worker_([this] { Work(); }) {}

Speaker::~Speaker() { Stop(); }

void Speaker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  // Cancelling after the flag is set matters: the worker starts no further tone by then, so its
  // Reset cannot wipe this out.
  interrupt_.Cancel();
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::optional<Tone> Speaker::ToneFor(int frequency, double durationTicks) {
  // Written as a negation so that NaN is refused too.
  if (!(durationTicks >= 0 && durationTicks <= 67108864.0)) throw RunError(errors::kBadArgument);
  if (durationTicks == 0) return std::nullopt;
  if (frequency < 37 || frequency > 32767) throw RunError(errors::kBadArgument);
  // The timer counts in 1/32 ticks.
  const double thirtySeconds = std::max(1.0, std::round(durationTicks * 32.0));
  return Tone{static_cast<double>(frequency), thirtySeconds / 32.0 * kTickSeconds};
}

void Speaker::Beep() { Play(kBeep); }

void Speaker::PlayTone(int frequency, double durationTicks) {
  if (const auto tone = ToneFor(frequency, durationTicks)) {
    Play(*tone);
  } else {
    Silence();
  }
}

void Speaker::Play(const Tone& tone) { Enqueue(Queued{tone, Source::kOwn}); }

void Speaker::Silence() {
  std::lock_guard lock(mutex_);
  // Cuts only the front tone; those behind it still sound, as Work resets the interrupt before
  // each.
  if (!queue_.empty()) interrupt_.Cancel();
}

void Speaker::RefusalBeep() { Offer(Source::kRefusal); }

void Speaker::EchoBeep() { Offer(Source::kEcho); }

void Speaker::Offer(Source source) {
  std::lock_guard lock(mutex_);
  if (queue_.size() >= kQueueLimit) return;
  queue_.push_back(Queued{kBeep, source});
  changed_.notify_all();
}

void Speaker::DropRefusals() {
  DropWaiting([](Source source) { return source == Source::kRefusal; });
}

void Speaker::DropKeyBeeps() {
  DropWaiting([](Source source) { return source != Source::kOwn; });
}

void Speaker::DropWaiting(bool (*dropped)(Source)) {
  std::lock_guard lock(mutex_);
  if (queue_.size() < 2) return;
  // The front one has started.
  const auto kept =
      std::remove_if(std::next(queue_.begin()), queue_.end(),
                     [dropped](const Queued& queued) { return dropped(queued.source); });
  queue_.erase(kept, queue_.end());
  changed_.notify_all();
}

bool Speaker::HasRoom() const {
  std::lock_guard lock(mutex_);
  return queue_.size() < kQueueLimit;
}

bool Speaker::Idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

void Speaker::Enqueue(const Queued& queued) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kQueueLimit; });
  queue_.push_back(queued);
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
    const Tone tone = queue_.front().tone;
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
    // Stop may have emptied the queue while the lock was released.
    if (!queue_.empty()) queue_.pop_front();
    changed_.notify_all();
    if (toneDone_) {
      // Called unlocked, so the callback may use HasRoom or Idle without deadlocking.
      lock.unlock();
      toneDone_();
      lock.lock();
    }
  }
}

}  // namespace orivane
