/*
 * Renders tones to 16-bit samples and measures the result: length, frequency by counting zero
 * crossings, and the fades at both ends. The tones under test are the speaker's beep and a
 * one-tick click, and the rendering is done in pieces of a chosen size to show that the cuts leave
 * no trace in the wave.
 */
#include "sound/SquareWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/Speaker.h"

namespace orivane {
namespace {

constexpr int kRate = 48000;

std::vector<std::int16_t> RenderAll(const Tone& tone, std::size_t piece) {
  SquareWave wave(tone, kRate);
  std::vector<std::int16_t> samples(wave.TotalSamples());
  std::size_t done = 0;
  // Render returns how many samples it wrote. Once the buffer is full the request is for 0
  // samples, which returns 0 and ends the loop.
  while (std::size_t n =
             wave.Render(samples.data() + done, std::min(piece, samples.size() - done))) {
    done += n;
  }
  EXPECT_EQ(done, samples.size());
  return samples;
}

// Rising zero crossings over the whole tone, as a frequency.
double MeasuredFrequency(const std::vector<std::int16_t>& samples) {
  int rises = 0;
  int first = -1;
  int last = -1;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] <= 0 && samples[i] > 0) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      ++rises;
    }
  }
  // N rises span N - 1 periods: at 4000 Hz they lie 12 samples apart, and 48000 / 12 gives 4000
  // back. Fewer than two rises span no period, so the answer is 0 and nothing is divided by zero.
  return rises > 1 ? (rises - 1) * static_cast<double>(kRate) / (last - first) : 0;
}

struct ToneCase {
  const char* name;
  Tone tone;
};

class SquareWaveTone : public testing::TestWithParam<ToneCase> {};

TEST_P(SquareWaveTone, HasTheFrequencyAndLengthOfTheTone) {
  const Tone& tone = GetParam().tone;
  const auto samples = RenderAll(tone, 333);  // odd pieces: the phase must carry over
  EXPECT_NEAR(static_cast<double>(samples.size()) / kRate, tone.seconds, 1.0 / kRate);
  EXPECT_NEAR(MeasuredFrequency(samples), tone.frequency, tone.frequency * 0.01);
}

TEST_P(SquareWaveTone, FadesInAndOut) {
  const auto samples = RenderAll(GetParam().tone, 4096);
  const int peak = *std::max_element(samples.begin(), samples.end());
  EXPECT_GT(peak, 0);
  EXPECT_EQ(samples.front(), 0);
  EXPECT_LT(std::abs(samples.back()), peak / 10);
  // Past the fade the wave stands at full height.
  const std::size_t middle = samples.size() / 2;
  // The window of 48000 / 400 = 120 samples holds about two periods of the 800 Hz beep and ten of
  // the click, so it is sure to meet a positive half-wave.
  int highest = 0;
  for (std::size_t i = middle; i < middle + kRate / 400; ++i)
    highest = std::max<int>(highest, samples[i]);
  EXPECT_EQ(highest, peak);
}

const double kClickSeconds = 1.0 * Speaker::kTickSeconds;  // PlayTone 4000 for one tick

INSTANTIATE_TEST_SUITE_P(Tones, SquareWaveTone,
                         testing::Values(ToneCase{"Beep", Speaker::kBeep},
                                         ToneCase{"Click", Tone{4000, kClickSeconds}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(SquareWave, ClickLastsOneClockTick) {
  SquareWave click(Tone{4000, kClickSeconds}, kRate);
  EXPECT_NEAR(static_cast<double>(click.TotalSamples()) / kRate, 0.0549, 0.0001);
}

}  // namespace
}  // namespace orivane
