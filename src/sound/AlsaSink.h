#pragma once

#include <memory>

#include "console/ToneSink.h"

typedef struct _snd_pcm snd_pcm_t;

namespace orivane {

// Tones on the sound card's "default" device. The device is opened on the speaker's thread when
// the first tone plays, so it never holds up the first screen; when it cannot be opened (or fails
// later), the fallback sink takes over. ALSA's own messages are kept off the screen.
class AlsaSink : public ToneSink {
 public:
  static constexpr int kSampleRate = 48000;

  explicit AlsaSink(std::unique_ptr<ToneSink> fallback);
  ~AlsaSink() override;

  void Play(const Tone& tone, ToneInterrupt& interrupt) override;
  // Lets what is queued in the device sound to the end, then holds it idle.
  void Quiet() override;

 private:
  bool Open();
  void Close();

  std::unique_ptr<ToneSink> fallback_;
  snd_pcm_t* pcm_ = nullptr;
  bool tried_ = false;
};

}  // namespace orivane
