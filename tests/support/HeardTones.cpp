#include "support/HeardTones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orivane::support {

namespace {

// A change of pitch: the half-period differs from the tone's by more than this share.
constexpr double kPitchTolerance = 0.35;

// A stretch of sound and the sign changes inside it.
struct Stretch {
  std::size_t first = 0;  // first and last sample above the threshold
  std::size_t last = 0;
  std::vector<std::size_t> crossings;
};

std::vector<Stretch> Stretches(const std::vector<std::int16_t>& samples, int sampleRate) {
  int peak = 0;
  for (std::int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  // Below a sixteenth of the loudest sample is silence (or a fade's first steps).
  const int threshold = std::max(peak / 16, 64);
  const auto pause = static_cast<std::size_t>(sampleRate / 200);
  std::vector<Stretch> stretches;
  int sign = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int level = samples[i];
    if (std::abs(level) <= threshold) continue;
    if (stretches.empty() || i - stretches.back().last >= pause) {
      stretches.push_back(Stretch{i, i, {}});
      sign = 0;
    }
    Stretch& stretch = stretches.back();
    stretch.last = i;
    const int now = level > 0 ? 1 : -1;
    if (now != sign) {
      stretch.crossings.push_back(i);
      sign = now;
    }
  }
  return stretches;
}

// A run of half-periods of one length.
struct Piece {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t halves = 0;
  double halfPeriod = 0;  // mean, in samples
};

// Splits one stretch where the pitch changes.
void AddTones(const Stretch& stretch, int sampleRate, std::vector<HeardTone>& tones) {
  const auto& at = stretch.crossings;
  std::vector<Piece> pieces;
  for (std::size_t k = 0; k + 1 < at.size(); ++k) {
    const auto length = static_cast<double>(at[k + 1] - at[k]);
    if (pieces.empty() ||
        std::abs(length - pieces.back().halfPeriod) > kPitchTolerance * pieces.back().halfPeriod) {
      pieces.push_back(Piece{at[k], at[k + 1], 0, 0});
    }
    Piece& piece = pieces.back();
    piece.halfPeriod = (piece.halfPeriod * static_cast<double>(piece.halves) + length) /
                       static_cast<double>(piece.halves + 1);
    ++piece.halves;
    piece.end = at[k + 1];
  }
  // A few odd half-periods are where one tone fades out and the next fades in, or a tone's last
  // half-period cut short by its end: they belong to the tone before.
  constexpr std::size_t kFewest = 4;
  std::vector<Piece> heard;
  for (const Piece& piece : pieces) {
    if (piece.halves < kFewest && !heard.empty()) {
      heard.back().end = piece.end;
    } else if (!heard.empty() && heard.back().halves < kFewest) {
      const std::size_t begin = heard.back().begin;
      heard.back() = piece;
      heard.back().begin = begin;
    } else {
      heard.push_back(piece);
    }
  }
  if (heard.empty()) return;
  heard.front().begin = stretch.first;
  heard.back().end = stretch.last + 1;
  for (const Piece& piece : heard) {
    tones.push_back(HeardTone{sampleRate / (2.0 * piece.halfPeriod),
                              static_cast<double>(piece.begin) / sampleRate,
                              static_cast<double>(piece.end - piece.begin) / sampleRate});
  }
}

}  // namespace

std::vector<HeardTone> HeardTones(const std::vector<std::int16_t>& samples, int sampleRate) {
  std::vector<HeardTone> tones;
  for (const Stretch& stretch : Stretches(samples, sampleRate))
    AddTones(stretch, sampleRate, tones);
  return tones;
}

std::vector<std::int16_t> SamplesFromRaw(const std::string& bytes) {
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
  }
  return samples;
}

std::string Describe(const std::vector<HeardTone>& tones) {
  std::string text;
  for (const HeardTone& tone : tones) {
    char line[64];
    std::snprintf(line, sizeof line, "%s%.1f Hz for %.1f ms", text.empty() ? "" : ", ",
                  tone.frequency, tone.seconds * 1000.0);
    text += line;
  }
  return text.empty() ? "no tone" : text;
}

}  // namespace orivane::support
