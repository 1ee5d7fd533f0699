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

  // The beep for a key that was refused. Beyond a full queue it is left out rather than waited
  // for: a paste of refused keys must not hold the run for minutes of beeping.
  void RefusalBeep();
  // Refusal beeps that have not started yet are dropped (an ending's own tones come at once).
  void DropRefusals();

  bool HasRoom() const;
  bool Idle() const;
  // Silences the speaker for good and ends its thread; tones still queued are dropped.
  void Stop();
  // Returns once every queued tone has sounded.
  void Drain();

 private:
  struct Queued {
    Tone tone;
    bool refusal = false;
  };
  void Enqueue(const Queued& queued);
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
