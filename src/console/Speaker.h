#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "console/ToneSink.h"

namespace orivane {

// The PC speaker: a queue of at most 32 tones that one worker thread sounds one after the other
// while the program goes on. The worker keeps what it uses (the sink, the queue) alive on its
// own, so that Stop can leave behind a worker that does not come back from its sink.
class Speaker {
 public:
  static constexpr std::size_t kQueueLimit = 32;
  // How long Stop waits for the worker to come back from the tone it is sounding.
  static constexpr std::chrono::milliseconds kStopWait{40};
  static constexpr double kTickSeconds = 65536.0 / 1193182.0;
  static constexpr Tone kBeep{799.7, 0.247};

  // `toneDone` is called on the worker thread each time a tone has left the queue, so that a
  // caller waiting for room or for the end can wait on something of its own.
  explicit Speaker(std::unique_ptr<ToneSink> sink, std::function<void()> toneDone = {});
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // The tone PlayTone queues, checked: nothing for a duration of 0 (which silences instead).
  static std::optional<Tone> ToneFor(int frequency, double durationTicks);

  // These wait while the queue is full.
  void Beep();
  // Duration in clock ticks; 0 silences the tone now sounding.
  void PlayTone(int frequency, double durationTicks);
  void Play(const Tone& tone);
  void Silence();

  // The beep for a key that was refused, and the beep of a Ctrl+G in echoed text. Beyond a full
  // queue each is left out rather than waited for: a paste of refused keys or of Ctrl+G must not
  // hold the run for minutes of beeping.
  void RefusalBeep();
  void EchoBeep();
  // Refusal beeps that have not started yet are dropped (an ending's own tones come at once).
  void DropRefusals();
  // The beeps of keys, refusals and echoes alike, that have not started yet are dropped: the run
  // is abandoned, or hands the terminal to a command, and what was typed has had its answer.
  void DropKeyBeeps();

  bool HasRoom() const;
  bool Idle() const;
  // Silences the speaker for good and ends its thread; tones still queued are dropped. A worker
  // that has not come back from its sink within kStopWait is left to end on its own (with the
  // process, at worst): the caller goes on, and `toneDone` is never called again. True when the
  // worker ended.
  bool Stop();
  // Returns once every queued tone has sounded.
  void Drain();

 private:
  // Whose tone it is: the program's own (never dropped), or the beep of a key.
  enum class Source { kOwn, kRefusal, kEcho };
  struct Queued {
    Tone tone;
    Source source = Source::kOwn;
  };
  // What the worker shares with the speaker, and keeps when it is left behind.
  struct Shared {
    std::unique_ptr<ToneSink> sink;
    std::function<void()> toneDone;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Queued> queue;  // the front one is sounding
    bool stopping = false;
    bool finished = false;  // the worker has left its loop
    ToneInterrupt interrupt;
    // Held while `toneDone` runs; once Stop has held it with `stopping` set, no call follows.
    std::mutex callback;
  };
  void Enqueue(const Queued& queued);
  // Queues the beep of a key where there is room, else leaves it out.
  void Offer(Source source);
  // Drops the tones not yet sounding that `dropped` says of their source.
  void DropWaiting(bool (*dropped)(Source));
  static void Work(Shared& shared);

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace orivane
