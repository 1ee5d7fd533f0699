#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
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

  explicit Speaker(std::unique_ptr<ToneSink> sink);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void Beep();
  // Duration in clock ticks; 0 silences the tone now sounding.
  void PlayTone(int frequency, double durationTicks);
  // Returns once every queued tone has sounded.
  void Drain();

 private:
  void Enqueue(const Tone& tone);
  void Work();

  std::unique_ptr<ToneSink> sink_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Tone> queue_;  // the front one is sounding
  bool stopping_ = false;
  ToneInterrupt interrupt_;
  std::thread worker_;
};

}  // namespace orivane
