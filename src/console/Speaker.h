#pragma once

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
// while the program goes on.
class Speaker {
 public:
  static constexpr std::size_t kQueueLimit = 32;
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
  // Silences the speaker for good and ends its thread; tones still queued are dropped.
  void Stop();
  // Returns once every queued tone has sounded.
  void Drain();

 private:
  // Whose tone it is: the program's own (never dropped), or the beep of a key.
  enum class Source { kOwn, kRefusal, kEcho };
  struct Queued {
    Tone tone;
    Source source = Source::kOwn;
  };
  void Enqueue(const Queued& queued);
  // Queues the beep of a key where there is room, else leaves it out.
  void Offer(Source source);
  // Drops the tones not yet sounding that `dropped` says of their source.
  void DropWaiting(bool (*dropped)(Source));
  void Work();

  std::unique_ptr<ToneSink> sink_;
  const std::function<void()> toneDone_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Queued> queue_;  // the front one is sounding
  bool stopping_ = false;
  ToneInterrupt interrupt_;
  std::thread worker_;
};

}  // namespace orivane
