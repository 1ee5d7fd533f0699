/*
 * Plays queued tones one by one on a worker thread. Callers add entries under the shared mutex;
 * the worker plays the front one with the mutex released and removes it only afterwards, so a tone
 * still sounding counts towards the limit. One condition variable serves the waits for work, room,
 * an empty queue and the worker's end, which is why changes wake all waiters. Stop must come last,
 * as the worker is not started again.
 */
#include "console/Speaker.h"

#include <algorithm>
#include <cmath>

#include "console/LeftBehind.h"
#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"

namespace orivane {

Speaker::Speaker(std::unique_ptr<ToneSink> sink, std::function<void()> toneDone)
    : shared_(std::make_shared<Shared>()) {
  shared_->sink = std::move(sink);
  shared_->toneDone = std::move(toneDone);
  // The thread gets its own shared_ptr and not `this`, so it can outlive the Speaker.
  worker_ = std::thread([shared = shared_] { Work(*shared); });
}

Speaker::~Speaker() { Stop(); }

bool Speaker::Stop() {
  Shared& shared = *shared_;
  {
    std::lock_guard lock(shared.mutex);
    shared.stopping = true;
    shared.queue.clear();
  }
  // Comes after `stopping` is set under the mutex: the worker resets the interrupt only under that
  // mutex and after seeing `stopping` false, so it cannot wipe out this cancel.
  shared.interrupt.Cancel();
  shared.changed.notify_all();
  // A `toneDone` under way ends soon (it only wakes the caller); none starts after this.
  { const std::lock_guard callback(shared.callback); }
  if (!worker_.joinable()) return true;
  bool finished = false;
  {
    std::unique_lock lock(shared.mutex);
    finished = shared.changed.wait_for(lock, kStopWait, [&shared] { return shared.finished; });
  }
  if (finished) {
    worker_.join();
  } else {
    // Destroying a thread object that is still joinable would terminate the process.
    worker_.detach();
    NoteThreadLeftBehind();
  }
  return finished;
}

std::optional<Tone> Speaker::ToneFor(int frequency, double durationTicks) {
  // Written as a negated range so that NaN is refused too.
  if (!(durationTicks >= 0 && durationTicks <= 67108864.0)) throw RunError(errors::kBadArgument);
  // Returns before the frequency check, so any frequency goes with a duration of 0.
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

// The queue stays as it is, so tones behind the front one still sound.
void Speaker::Silence() {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->queue.empty()) shared_->interrupt.Cancel();
}

void Speaker::RefusalBeep() { Offer(Source::kRefusal); }

void Speaker::EchoBeep() { Offer(Source::kEcho); }

void Speaker::Offer(Source source) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->queue.size() >= kQueueLimit) return;
  shared_->queue.push_back(Queued{kBeep, source});
  shared_->changed.notify_all();
}

void Speaker::DropRefusals() {
  DropWaiting([](Source source) { return source == Source::kRefusal; });
}

void Speaker::DropKeyBeeps() {
  DropWaiting([](Source source) { return source != Source::kOwn; });
}

void Speaker::DropWaiting(bool (*dropped)(Source)) {
  std::lock_guard lock(shared_->mutex);
  std::deque<Queued>& queue = shared_->queue;
  if (queue.size() < 2) return;
  // The front one has started.
  const auto kept =
      std::remove_if(std::next(queue.begin()), queue.end(),
                     [dropped](const Queued& queued) { return dropped(queued.source); });
  queue.erase(kept, queue.end());
  // The freed places may be what a caller blocked in Enqueue is waiting for.
  shared_->changed.notify_all();
}

bool Speaker::HasRoom() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->queue.size() < kQueueLimit;
}

bool Speaker::Idle() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->queue.empty();
}

void Speaker::Enqueue(const Queued& queued) {
  Shared& shared = *shared_;
  std::unique_lock lock(shared.mutex);
  shared.changed.wait(lock, [&shared] { return shared.queue.size() < kQueueLimit; });
  shared.queue.push_back(queued);
  shared.changed.notify_all();
}

void Speaker::Drain() {
  Shared& shared = *shared_;
  std::unique_lock lock(shared.mutex);
  shared.changed.wait(lock, [&shared] { return shared.queue.empty(); });
}

void Speaker::Work(Shared& shared) {
  std::unique_lock lock(shared.mutex);
  for (;;) {
    shared.changed.wait(lock, [&shared] { return shared.stopping || !shared.queue.empty(); });
    if (shared.stopping) break;
    // A copy, since Stop may clear the queue while the mutex is released.
    const Tone tone = shared.queue.front().tone;
    shared.interrupt.Reset();
    lock.unlock();
    shared.sink->Play(tone, shared.interrupt);
    lock.lock();
    if (shared.queue.size() == 1) {
      // The last tone has sounded: quiet the device before anyone waiting in Drain goes on.
      lock.unlock();
      shared.sink->Quiet();
      lock.lock();
    }
    // Stop may have emptied the queue meanwhile, and pop_front on an empty deque is undefined.
    if (!shared.queue.empty()) shared.queue.pop_front();
    shared.changed.notify_all();
    if (shared.toneDone && !shared.stopping) {
      // Taken before `stopping` can be set: Stop waits for this call, and none follows it.
      std::unique_lock callback(shared.callback);
      // `toneDone` runs without the queue's mutex, so it may call HasRoom or Idle without
      // deadlock.
      lock.unlock();
      shared.toneDone();
      callback.unlock();
      lock.lock();
    }
  }
  shared.finished = true;
  shared.changed.notify_all();
}

}  // namespace orivane
