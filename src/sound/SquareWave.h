#pragma once

#include <cstddef>
#include <cstdint>

#include "console/ToneSink.h"

namespace orivane {

// The speaker's sound: a square wave of the tone's frequency and length, faded in and out over a
// few milliseconds so that tones do not click at their edges. Rendered in pieces of any size, so
// a long tone needs no long buffer.
class SquareWave {
 public:
  static constexpr double kFadeSeconds = 0.003;
  static constexpr double kAmplitude = 0.25;  // of full scale; the PC speaker was not loud either

  SquareWave(const Tone& tone, int sampleRate);

  // Writes up to `count` samples; returns how many (0 once the tone is over).
  std::size_t Render(std::int16_t* out, std::size_t count);
  std::size_t TotalSamples() const { return total_; }
  std::size_t Remaining() const { return total_ - done_; }

 private:
  double frequency_;
  int sampleRate_;
  std::size_t total_;
  std::size_t fade_;
  std::size_t done_ = 0;
};

}  // namespace orivane
