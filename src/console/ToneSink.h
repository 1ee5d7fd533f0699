#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace orivane {

struct Tone {
  double frequency = 0;  // Hz
  double seconds = 0;

  bool operator==(const Tone&) const = default;
};

// Lets the speaker cut short the tone now sounding. A sink that waits uses WaitFor, which wakes
// early on Cancel.
class ToneInterrupt {
 public:
  void Cancel();
  void Reset();
  bool Cancelled() const;
  // Waits for the given time; true when cut short.
  bool WaitFor(std::chrono::duration<double> time);
  // For a sink that waits on something of its own: `relay` is called on Cancel (at once when
  // the tone is cut short already) until it is replaced, by an empty one at the latest before
  // the sink's Play returns. It runs with the interrupt's lock held, so it must not call back.
  void Relay(std::function<void()> relay);

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool cancelled_ = false;
  std::function<void()> relay_;
};

// Where tones go. Play returns once the tone has sounded (or was cut short).
class ToneSink {
 public:
  virtual ~ToneSink() = default;
  virtual void Play(const Tone& tone, ToneInterrupt& interrupt) = 0;
  // The speaker is done with the queue for now: stop any sound still held by the device.
  virtual void Quiet() {}
};

// No sound, but tones last as long as they would sound, so the program's pace stays the same:
// the stand-in for a sound card that is not there.
class SilentSink : public ToneSink {
 public:
  void Play(const Tone& tone, ToneInterrupt& interrupt) override;
};

// Sound turned off: nothing sounds and nothing is waited for.
class MutedSink : public ToneSink {
 public:
  void Play(const Tone& /*tone*/, ToneInterrupt& /*interrupt*/) override {}
};

}  // namespace orivane
