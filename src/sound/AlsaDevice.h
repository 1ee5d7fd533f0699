#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "console/ToneSink.h"
#include "sound/AlsaLibrary.h"

namespace orivane {

// The sound card's "default" device, driven by one thread (AlsaSink's own): ALSA's library is
// loaded and the device opened when the first tone plays. Every step with the device has a
// deadline, which it announces before it starts; the device is non-blocking, so that a sound
// server that has stopped taking sound shows as a write or a drain that makes no progress by
// then. A step that blocks in the library all the same is for the one who heard the announcement
// to give up on.
//
// The device is asked for a short buffer, so that the end of the run waits only a few hundredths
// of a second for the sound still queued, also behind a sound server (the pulse plugin passes the
// buffer on as the stream's target length). Each burst of tones starts with a short lead of
// silence: a sound server that starts a new stream by taking back silence it has already mixed
// then takes back that lead, never the head of the first tone. And the tones keep their time by
// the clock as well, for a device that takes samples faster than it sounds them (a file).
class AlsaDevice {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kSampleRate = 48000;
  static constexpr unsigned kLatencyMicroseconds = 40000;
  // How long the device may take to open.
  static constexpr std::chrono::milliseconds kOpenTime{1000};
  // How much longer than its own length a tone may take to go into the device, and its sound to
  // leave it at the end.
  static constexpr std::chrono::milliseconds kToneGrace{200};

  // kStopping is the sink's own: a tone cut short that the device did not let go of.
  enum class Step { kOpening, kWriting, kDraining, kStopping };
  // Told the deadline of each step as it begins.
  using Announce = std::function<void(Step step, Clock::time_point deadline)>;

  struct Outcome {
    enum Kind {
      kSounded,      // or cut short, as asked
      kUnavailable,  // never opened; `problem` says why where the library is at fault
      kFailed,       // the device has gone (it is closed); `secondsLeft` of the tone did not sound
      kStalled,      // a step went past its deadline: `step`; the device is held as it is
    };
    Kind kind = kSounded;
    double secondsLeft = 0;
    Step step = Step::kWriting;
    std::string problem;
  };

  // `library` is the library loaded, by soname or path.
  AlsaDevice(const char* library, Announce announce);
  ~AlsaDevice();
  AlsaDevice(const AlsaDevice&) = delete;
  AlsaDevice& operator=(const AlsaDevice&) = delete;

  Outcome Play(const Tone& tone, ToneInterrupt& interrupt);
  // Lets what is queued in the device sound to the end, then holds it idle.
  Outcome Quiet();
  void Close();

 private:
  enum class Written { kAll, kCut, kGone, kStalled };

  Outcome Open();
  // Writes `samples` by `deadline`; stops early, with everything that went in, when the device
  // fails (it is closed then), makes no progress by then, or the tone is cut short.
  Written Write(const std::int16_t* samples, std::size_t count, Clock::time_point deadline,
                ToneInterrupt& interrupt, std::size_t& done);
  // Waits for room in the device, at most until `deadline`. A device that says it is ready at
  // once but then takes nothing is given a pause, so that no progress never turns into a spin.
  void AwaitRoom(Clock::time_point deadline, ToneInterrupt& interrupt);
  // Throws away what the device holds, for a tone cut short.
  void Drop();

  const char* library_;
  Announce announce_;
  AlsaFunctions alsa_;
  snd_pcm_t* pcm_ = nullptr;
  bool tried_ = false;
  std::size_t leadFrames_ = 0;    // one period of the device
  Clock::duration bufferTime_{};  // what the device may hold ahead of the sound
  bool sounding_ = false;         // a burst has started and not been quieted
  Clock::time_point burstEnd_{};  // when the tones written so far have sounded, by the clock
};

}  // namespace orivane
