#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/ToneSink.h"
#include "sound/AlsaLibrary.h"

namespace orivane {

// Tones on the sound card's "default" device. ALSA's library is loaded and the device opened on the
// speaker's thread when the first tone plays, so neither holds up the first screen; when the
// library is not there, cannot be loaded or lacks a function, or the device cannot be opened (or
// fails later), the fallback sink takes over. ALSA's own messages are kept off the screen.
//
// The device is asked for a short buffer, so that the end of the run waits only a few hundredths
// of a second for the sound still queued, also behind a sound server (the pulse plugin passes the
// buffer on as the stream's target length). Each burst of tones starts with a short lead of
// silence: a sound server that starts a new stream by taking back silence it has already mixed
// then takes back that lead, never the head of the first tone. And the tones keep their time by
// the clock as well, for a device that takes samples faster than it sounds them (a file).
class AlsaSink : public ToneSink {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr unsigned kLatencyMicroseconds = 40000;

  // `library` is the library loaded, by soname or path. Where it cannot serve and `libraryProblem`
  // is given, that is set to why, to be said once the speaker has stopped.
  explicit AlsaSink(std::unique_ptr<ToneSink> fallback, std::string* libraryProblem = nullptr,
                    const char* library = kAlsaLibrary);
  ~AlsaSink() override;

  void Play(const Tone& tone, ToneInterrupt& interrupt) override;
  // Lets what is queued in the device sound to the end, then holds it idle.
  void Quiet() override;

 private:
  using Clock = std::chrono::steady_clock;

  bool Open();
  void Close();
  // Writes `samples`; returns how many went in, fewer when the device has gone (it is closed
  // then).
  std::size_t Write(const std::int16_t* samples, std::size_t count);
  // Throws away what the device holds, for a tone cut short.
  void Drop();

  std::unique_ptr<ToneSink> fallback_;
  std::string* libraryProblem_;
  const char* library_;
  AlsaFunctions alsa_;
  snd_pcm_t* pcm_ = nullptr;
  bool tried_ = false;
  std::size_t leadFrames_ = 0;    // one period of the device
  Clock::duration bufferTime_{};  // what the device may hold ahead of the sound
  bool sounding_ = false;         // a burst has started and not been quieted
  Clock::time_point burstEnd_{};  // when the tones written so far have sounded, by the clock
};

}  // namespace orivane
