/*
 * Computes a tone's samples from their running number, so that pieces rendered one after another
 * join without a break in phase or fade.
 */
#include "sound/SquareWave.h"

#include <algorithm>
#include <cmath>

namespace orivane {

SquareWave::SquareWave(const Tone& tone, int sampleRate)
    : frequency_(tone.frequency),
      sampleRate_(sampleRate),
      total_(static_cast<std::size_t>(std::llround(std::max(tone.seconds, 0.0) * sampleRate))),
      fade_(static_cast<std::size_t>(kFadeSeconds * sampleRate)) {
  // The two fades may not overlap: at 48000 Hz a tone of 100 samples fades over 50 at each end,
  // not 144.
  fade_ = std::min(fade_, total_ / 2);
}

std::size_t SquareWave::Render(std::int16_t* out, std::size_t count) {
  const std::size_t n = std::min(count, Remaining());
  const double peak = kAmplitude * 32767.0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = done_ + k;
    // The phase is counted from the sample number, so it never drifts over a long tone.
    const double cycles = static_cast<double>(i) * frequency_ / sampleRate_;
    const double level = cycles - std::floor(cycles) < 0.5 ? 1.0 : -1.0;
    double gain = 1.0;
    if (fade_ > 0) {
      // The distance to the nearer end; `i` stays below total_, so the subtraction cannot wrap.
      // With a fade of 144, sample 72 has half the gain.
      const std::size_t edge = std::min(i, total_ - 1 - i);
      if (edge < fade_) gain = static_cast<double>(edge) / static_cast<double>(fade_);
    }
    out[k] = static_cast<std::int16_t>(std::lround(level * gain * peak));
  }
  done_ += n;
  return n;
}

}  // namespace orivane
