#include "sound/AlsaSink.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <thread>

#include "sound/SquareWave.h"

namespace orivane {

namespace {

// ALSA prints its complaints to stderr, which is the terminal the screen is drawn on.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr std::size_t kChunk = 480;  // 10 ms: how soon a cut-short tone stops

std::chrono::steady_clock::duration FramesTime(std::size_t frames) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(static_cast<double>(frames) / AlsaSink::kSampleRate));
}

}  // namespace

AlsaSink::AlsaSink(std::unique_ptr<ToneSink> fallback, std::string* libraryProblem,
                   const char* library)
    : fallback_(std::move(fallback)), libraryProblem_(libraryProblem), library_(library) {}

AlsaSink::~AlsaSink() { Close(); }

bool AlsaSink::Open() {
  if (tried_) return pcm_ != nullptr;
  tried_ = true;
  AlsaLoad load = LoadAlsaLibrary(library_);
  if (!load.Loaded()) {
    if (libraryProblem_ != nullptr) *libraryProblem_ = std::move(load.problem);
    return false;
  }
  alsa_ = load.functions;
  alsa_.libErrorSetHandler(QuietAlsaError);
  if (alsa_.pcmOpen(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
    pcm_ = nullptr;
    alsa_.configUpdateFreeGlobal();
    return false;
  }
  snd_pcm_uframes_t bufferFrames = 0;
  snd_pcm_uframes_t periodFrames = 0;
  if (alsa_.pcmSetParams(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                         kLatencyMicroseconds) < 0 ||
      alsa_.pcmGetParams(pcm_, &bufferFrames, &periodFrames) < 0) {
    Close();
    return false;
  }
  // A sound server takes back at most what it mixes at a time, which it sets to our period.
  leadFrames_ = std::max<std::size_t>(periodFrames, kSampleRate / 100);
  bufferTime_ = FramesTime(bufferFrames);
  return true;
}

void AlsaSink::Close() {
  if (pcm_ != nullptr) {
    alsa_.pcmClose(pcm_);
    pcm_ = nullptr;
    alsa_.configUpdateFreeGlobal();
  }
}

std::size_t AlsaSink::Write(const std::int16_t* samples, std::size_t count) {
  std::size_t offset = 0;
  while (offset < count) {
    snd_pcm_sframes_t written = alsa_.pcmWritei(pcm_, samples + offset, count - offset);
    if (written < 0) written = alsa_.pcmRecover(pcm_, static_cast<int>(written), 1);
    if (written < 0) {
      Close();
      break;
    }
    offset += static_cast<std::size_t>(written);
  }
  return offset;
}

void AlsaSink::Drop() {
  alsa_.pcmDrop(pcm_);
  alsa_.pcmPrepare(pcm_);
  sounding_ = false;
}

void AlsaSink::Play(const Tone& tone, ToneInterrupt& interrupt) {
  if (!Open()) {
    fallback_->Play(tone, interrupt);
    return;
  }
  std::array<std::int16_t, kChunk> samples{};
  if (!sounding_) {
    sounding_ = true;
    burstEnd_ = Clock::now() + FramesTime(leadFrames_);
    for (std::size_t left = leadFrames_; left > 0;) {
      const std::size_t n = std::min(left, samples.size());
      if (Write(samples.data(), n) < n) {
        fallback_->Play(tone, interrupt);
        return;
      }
      left -= n;
    }
  }
  SquareWave wave(tone, kSampleRate);
  burstEnd_ += FramesTime(wave.TotalSamples());
  while (wave.Remaining() > 0) {
    if (interrupt.Cancelled()) {
      Drop();
      return;
    }
    const std::size_t n = wave.Render(samples.data(), samples.size());
    const std::size_t written = Write(samples.data(), n);
    if (written < n) {
      // The device has gone: keep the time with the fallback from here on.
      const double left = static_cast<double>(wave.Remaining() + n - written) / kSampleRate;
      fallback_->Play(Tone{tone.frequency, left}, interrupt);
      return;
    }
  }
  // A device that keeps time has held the writes until only its buffer is ahead of the sound; one
  // that takes samples at once is held here as long.
  const auto ahead = burstEnd_ - bufferTime_ - Clock::now();
  if (ahead > Clock::duration::zero() && interrupt.WaitFor(ahead)) Drop();
}

void AlsaSink::Quiet() {
  if (pcm_ == nullptr) {
    fallback_->Quiet();
    return;
  }
  if (!sounding_) return;
  alsa_.pcmDrain(pcm_);
  // At most the buffer's time, for a device that did not keep it.
  std::this_thread::sleep_until(burstEnd_);
  alsa_.pcmPrepare(pcm_);
  sounding_ = false;
}

}  // namespace orivane
