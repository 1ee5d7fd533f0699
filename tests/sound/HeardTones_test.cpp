// The measure that the sound tests take of a recording: it must tell a whole tone from a clipped
// one, and two tones from one.
#include "support/HeardTones.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/Speaker.h"
#include "sound/SquareWave.h"

namespace orivane {
namespace {

constexpr int kRate = 48000;
const Tone kClick{4000, Speaker::kTickSeconds};

std::vector<std::int16_t> Silence(double seconds) {
  return std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate), 0);
}

// Grows the recording by exactly the tone's samples and renders into the new tail. Each call makes
// its own SquareWave, so a tone starts its wave afresh and nothing carries over from the one
// before it.
void Append(std::vector<std::int16_t>& samples, const Tone& tone) {
  SquareWave wave(tone, kRate);
  const std::size_t at = samples.size();
  samples.resize(at + wave.TotalSamples());
  wave.Render(samples.data() + at, wave.TotalSamples());
}

struct RecordingCase {
  const char* name;
  // A function, not a vector, so the samples are rendered when the test runs and not while the
  // cases are being registered.
  std::function<std::vector<std::int16_t>()> recording;
  std::vector<Tone> heard;
};

// Makes gtest show a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const RecordingCase& recording, std::ostream* out) { *out << recording.name; }

class HeardTonesOf : public testing::TestWithParam<RecordingCase> {};

TEST_P(HeardTonesOf, AreTheTonesInIt) {
  const auto heard = support::HeardTones(GetParam().recording(), kRate);
  const auto& expected = GetParam().heard;
  // Fatal on a mismatch, because the loop below indexes heard by the expected count.
  ASSERT_EQ(heard.size(), expected.size()) << support::Describe(heard);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(heard[i].frequency, expected[i].frequency, expected[i].frequency * 0.01);
    // Half a millisecond is 24 samples at 48000 Hz: tight enough that a tone missing 5 ms of its
    // head cannot pass as whole.
    EXPECT_NEAR(heard[i].seconds, expected[i].seconds, 0.0005) << support::Describe(heard);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, HeardTonesOf,
    testing::Values(RecordingCase{"BeepThenClick",
                                  [] {
                                    auto samples = Silence(0.1);
                                    Append(samples, Speaker::kBeep);
                                    // No silence lies between the two tones, so only the change of
                                    // pitch can separate them.
                                    Append(samples, kClick);
                                    auto after = Silence(0.1);
                                    samples.insert(samples.end(), after.begin(), after.end());
                                    return samples;
                                  },
                                  {Speaker::kBeep, kClick}},
                    RecordingCase{"ABeepWithItsHeadClipped",
                                  [] {
                                    std::vector<std::int16_t> samples;
                                    Append(samples, Speaker::kBeep);
                                    Append(samples, kClick);
                                    // Drops 48000 / 200 = 240 samples, which is 5 ms, from the
                                    // head of the beep. Its 0.247 s must then measure as 0.242 s,
                                    // while the click after it keeps its full length.
                                    samples.erase(samples.begin(), samples.begin() + kRate / 200);
                                    return samples;
                                  },
                                  {Tone{799.7, 0.242}, kClick}},
                    RecordingCase{"TwoClicksWithAPause",
                                  [] {
                                    std::vector<std::int16_t> samples;
                                    Append(samples, kClick);
                                    // Both clicks have the same pitch, so these 480 samples of
                                    // silence are all that tells two tones from one long one.
                                    auto pause = Silence(0.01);
                                    samples.insert(samples.end(), pause.begin(), pause.end());
                                    Append(samples, kClick);
                                    return samples;
                                  },
                                  {kClick, kClick}},
                    RecordingCase{"NothingButSilence", [] { return Silence(0.5); }, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
