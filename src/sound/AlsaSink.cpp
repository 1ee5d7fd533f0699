#include "sound/AlsaSink.h"

#include <alsa/asoundlib.h>

#include <array>
#include <cstdarg>

#include "sound/SquareWave.h"

namespace orivane {

namespace {

// ALSA prints its complaints to stderr, which is the terminal the screen is drawn on.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr unsigned kLatencyMicroseconds = 50000;
constexpr std::size_t kChunk = 480;  // 10 ms: how soon a cut-short tone stops

}  // namespace

AlsaSink::AlsaSink(std::unique_ptr<ToneSink> fallback) : fallback_(std::move(fallback)) {}

AlsaSink::~AlsaSink() { Close(); }

bool AlsaSink::Open() {
  if (tried_) return pcm_ != nullptr;
  tried_ = true;
  snd_lib_error_set_handler(QuietAlsaError);
  if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
    pcm_ = nullptr;
    snd_config_update_free_global();
    return false;
  }
  if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                         kLatencyMicroseconds) < 0) {
    Close();
    return false;
  }
  return true;
}

void AlsaSink::Close() {
  if (pcm_ != nullptr) {
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
    snd_config_update_free_global();
  }
}

void AlsaSink::Play(const Tone& tone, ToneInterrupt& interrupt) {
  if (!Open()) {
    fallback_->Play(tone, interrupt);
    return;
  }
  SquareWave wave(tone, kSampleRate);
  std::array<std::int16_t, kChunk> samples{};
  while (wave.Remaining() > 0) {
    if (interrupt.Cancelled()) {
      snd_pcm_drop(pcm_);
      snd_pcm_prepare(pcm_);
      return;
    }
    const std::size_t n = wave.Render(samples.data(), samples.size());
    std::size_t offset = 0;
    while (offset < n) {
      snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples.data() + offset, n - offset);
      if (written < 0) written = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
      if (written < 0) {
        // The device has gone: keep the time with the fallback from here on.
        Close();
        const double left = static_cast<double>(wave.Remaining() + n - offset) / kSampleRate;
        fallback_->Play(Tone{tone.frequency, left}, interrupt);
        return;
      }
      offset += static_cast<std::size_t>(written);
    }
  }
}

void AlsaSink::Quiet() {
  if (pcm_ == nullptr) {
    fallback_->Quiet();
    return;
  }
  snd_pcm_drain(pcm_);
  snd_pcm_prepare(pcm_);
}

}  // namespace orivane
