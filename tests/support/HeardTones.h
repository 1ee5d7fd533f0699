#pragma once

// The tones in a recording of square waves, as a listener would tell them apart: where each
// starts, how long it lasts and its pitch. Tones that follow one another with no silence between
// are told apart by the change of pitch. Used to check that what reached a sound device (a file
// written by ALSA, a sound server's monitor) holds every tone whole.

#include <cstdint>
#include <string>
#include <vector>

namespace orivane::support {

struct HeardTone {
  double frequency = 0;  // Hz
  double start = 0;      // seconds from the first sample
  double seconds = 0;
};

// Mono samples at `sampleRate`. A pause of 5 ms or more ends a stretch of sound.
std::vector<HeardTone> HeardTones(const std::vector<std::int16_t>& samples, int sampleRate);

// Signed 16-bit little-endian samples, as raw PCM files hold them.
std::vector<std::int16_t> SamplesFromRaw(const std::string& bytes);

// "799.7 Hz for 247.0 ms, 4000.0 Hz for 54.9 ms", for messages.
std::string Describe(const std::vector<HeardTone>& tones);

}  // namespace orivane::support
