/*
 * Plays tones on an ALSA device in bursts: the first Play opens the device, silence precedes the
 * first tone of a burst, and each tone is rendered and written in small chunks. Write and Quiet
 * poll the non-blocking device through AwaitRoom until a deadline. The burst's end by the clock is
 * carried from tone to tone; it paces Play and tells Quiet how long to wait. A cut tone goes
 * through Drop; a failed write goes through Close, which leaves pcm_ null for good.
 */
#include "sound/AlsaDevice.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>

#include "sound/SquareWave.h"

namespace orivane {

namespace {

using namespace std::chrono_literals;

// ALSA prints its complaints to stderr, which is the terminal the screen is drawn on.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr std::size_t kChunk = 480;  // 10 ms: how soon a cut-short tone stops

AlsaDevice::Clock::duration FramesTime(std::size_t frames) {
  return std::chrono::duration_cast<AlsaDevice::Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(frames) / AlsaDevice::kSampleRate));
}

AlsaDevice::Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<AlsaDevice::Clock::duration>(
      std::chrono::duration<double>(std::max(seconds, 0.0)));
}

}  // namespace

AlsaDevice::AlsaDevice(const char* library, Announce announce)
    : library_(library), announce_(std::move(announce)) {}

AlsaDevice::~AlsaDevice() { Close(); }

AlsaDevice::Outcome AlsaDevice::Open() {
  // Set before anything can fail, so that Play never tries to open the device twice.
  tried_ = true;
  const Clock::time_point deadline = Clock::now() + kOpenTime;
  announce_(Step::kOpening, deadline);
  AlsaLoad load = LoadAlsaLibrary(library_);
  if (!load.Loaded()) return Outcome{Outcome::kUnavailable, 0, Step::kOpening, load.problem};
  alsa_ = load.functions;
  alsa_.libErrorSetHandler(QuietAlsaError);
  if (alsa_.pcmOpen(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    // With pcm_ null, Close would skip the release of ALSA's configuration, so it is done here.
    pcm_ = nullptr;
    alsa_.configUpdateFreeGlobal();
    return Outcome{Outcome::kUnavailable, 0, Step::kOpening, {}};
  }
  snd_pcm_uframes_t bufferFrames = 0;
  snd_pcm_uframes_t periodFrames = 0;
  if (alsa_.pcmSetParams(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                         kLatencyMicroseconds) < 0 ||
      alsa_.pcmGetParams(pcm_, &bufferFrames, &periodFrames) < 0) {
    Close();
    return Outcome{Outcome::kUnavailable, 0, Step::kOpening, {}};
  }
  // Too late: whoever waited has gone on without the device.
  if (Clock::now() > deadline) return Outcome{Outcome::kStalled, 0, Step::kOpening, {}};
  // A sound server takes back at most what it mixes at a time, which it sets to our period.
  leadFrames_ = std::max<std::size_t>(periodFrames, kSampleRate / 100);
  bufferTime_ = FramesTime(bufferFrames);
  return Outcome{};
}

void AlsaDevice::Close() {
  if (pcm_ != nullptr) {
    alsa_.pcmClose(pcm_);
    pcm_ = nullptr;
    alsa_.configUpdateFreeGlobal();
  }
}

void AlsaDevice::AwaitRoom(Clock::time_point deadline, ToneInterrupt& interrupt) {
  const Clock::time_point start = Clock::now();
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - start).count();
  // Between 1 and 10 ms: 250 ms left waits 10, 0.4 ms rounds up to 1. The short steps let Write
  // look at the interrupt often, and the lower bound keeps a passed deadline from becoming a
  // negative timeout, which ALSA takes as no limit.
  alsa_.pcmWait(pcm_, static_cast<int>(std::clamp<long>(left, 1, 10)));
  if (Clock::now() - start < 1ms) interrupt.WaitFor(2ms);
}

AlsaDevice::Written AlsaDevice::Write(const std::int16_t* samples, std::size_t count,
                                      Clock::time_point deadline, ToneInterrupt& interrupt,
                                      std::size_t& done) {
  done = 0;
  while (done < count) {
    snd_pcm_sframes_t written = alsa_.pcmWritei(pcm_, samples + done, count - done);
    if (written == -EAGAIN) written = 0;
    // A recovered underrun gives 0 and counts as no progress, so the same samples are offered
    // again; only a failed recovery closes the device.
    if (written < 0) written = alsa_.pcmRecover(pcm_, static_cast<int>(written), 1);
    if (written < 0) {
      Close();
      return Written::kGone;
    }
    if (written > 0) {
      done += std::min(static_cast<std::size_t>(written), count - done);
      continue;
    }
    // Nothing went in, whatever the device said.
    if (interrupt.Cancelled()) return Written::kCut;
    if (Clock::now() >= deadline) return Written::kStalled;
    AwaitRoom(deadline, interrupt);
  }
  return Written::kAll;
}

void AlsaDevice::Drop() {
  // Dropping stops the device, which takes no more samples until it is prepared. The next tone
  // then starts a new burst, lead included.
  alsa_.pcmDrop(pcm_);
  alsa_.pcmPrepare(pcm_);
  sounding_ = false;
}

AlsaDevice::Outcome AlsaDevice::Play(const Tone& tone, ToneInterrupt& interrupt) {
  if (!tried_) {
    Outcome opened = Open();
    if (opened.kind != Outcome::kSounded) {
      opened.secondsLeft = tone.seconds;
      return opened;
    }
  }
  if (pcm_ == nullptr) return Outcome{Outcome::kFailed, tone.seconds, Step::kWriting, {}};
  const Clock::duration lead = sounding_ ? Clock::duration::zero() : FramesTime(leadFrames_);
  // A first tone of 0.5 s behind a lead of 480 frames gets 0.01 + 0.5 + 0.2 = 0.71 s; one within a
  // burst gets 0.7 s.
  const Clock::time_point deadline = Clock::now() + lead + Seconds(tone.seconds) + kToneGrace;
  announce_(Step::kWriting, deadline);
  // What is left of the tone when the device goes or stalls.
  const auto lost = [&](Written written, double secondsLeft) {
    return Outcome{written == Written::kGone ? Outcome::kFailed : Outcome::kStalled,
                   secondsLeft,
                   Step::kWriting,
                   {}};
  };
  // Still all zeros while the lead is written, so it serves as the silence; Render fills it
  // afterwards.
  std::array<std::int16_t, kChunk> samples{};
  std::size_t done = 0;
  if (!sounding_) {
    sounding_ = true;
    burstEnd_ = Clock::now() + lead;
    for (std::size_t left = leadFrames_; left > 0;) {
      const std::size_t n = std::min(left, samples.size());
      const Written written = Write(samples.data(), n, deadline, interrupt, done);
      if (written == Written::kCut) {
        Drop();
        return Outcome{};
      }
      if (written != Written::kAll) return lost(written, tone.seconds);
      left -= n;
    }
  }
  SquareWave wave(tone, kSampleRate);
  // Added to the burst's end, not to the present time: two tones of 0.5 s after a 10 ms lead end
  // 1.01 s after the start, however early they were written.
  burstEnd_ += FramesTime(wave.TotalSamples());
  while (wave.Remaining() > 0) {
    if (interrupt.Cancelled()) {
      Drop();
      return Outcome{};
    }
    const std::size_t n = wave.Render(samples.data(), samples.size());
    const Written written = Write(samples.data(), n, deadline, interrupt, done);
    if (written == Written::kCut) {
      Drop();
      return Outcome{};
    }
    if (written != Written::kAll) {
      // Samples rendered but not taken are lost too: with 19200 remaining and 100 of the last 480
      // taken, 19580 samples, about 0.41 s, are left.
      return lost(written, static_cast<double>(wave.Remaining() + n - done) / kSampleRate);
    }
  }
  // A device that keeps time has held the writes until only its buffer is ahead of the sound; one
  // that takes samples at once is held here as long.
  const auto ahead = burstEnd_ - bufferTime_ - Clock::now();
  // With a 40 ms buffer, a burst that ends in 1.01 s holds Play for 0.97 s.
  if (ahead > Clock::duration::zero() && interrupt.WaitFor(ahead)) Drop();
  return Outcome{};
}

AlsaDevice::Outcome AlsaDevice::Quiet() {
  if (pcm_ == nullptr || !sounding_) return Outcome{};
  const Clock::time_point deadline = std::max(Clock::now(), burstEnd_) + bufferTime_ + kToneGrace;
  announce_(Step::kDraining, deadline);
  Outcome stalled{Outcome::kStalled, 0, Step::kDraining, {}};
  ToneInterrupt never;
  const int drained = alsa_.pcmDrain(pcm_);
  // A non-blocking drain returns -EAGAIN at once and goes on by itself, so the state tells when it
  // is over.
  while (drained == -EAGAIN && alsa_.pcmState(pcm_) == SND_PCM_STATE_DRAINING) {
    if (Clock::now() >= deadline) return stalled;
    AwaitRoom(deadline, never);
  }
  if (Clock::now() >= deadline) return stalled;
  // At most the buffer's time, for a device that did not keep it.
  std::this_thread::sleep_until(burstEnd_);
  alsa_.pcmPrepare(pcm_);
  sounding_ = false;
  return Outcome{};
}

}  // namespace orivane
