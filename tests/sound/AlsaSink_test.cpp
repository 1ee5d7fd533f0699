#include "sound/AlsaSink.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <vector>

#include "console/Speaker.h"
#include "sound/SquareWave.h"
#include "support/Files.h"
#include "support/HeardTones.h"
#include "support/RecordingSink.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::TemporaryDirectory;

const Tone kClick{4000, Speaker::kTickSeconds};

std::vector<std::int16_t> Rendered(const Tone& tone) {
  SquareWave wave(tone, AlsaSink::kSampleRate);
  std::vector<std::int16_t> samples(wave.TotalSamples());
  wave.Render(samples.data(), samples.size());
  return samples;
}

// The sink's "default" device is ALSA's file plugin, which writes every sample it is given to a
// file and hands them on to a null device: one that takes samples as fast as they come.
class AlsaSinkOnAFile : public testing::Test {
 protected:
  void SetUp() override {
    support::WriteFile(config_, "pcm.!default { type file slave.pcm { type null } file \"" +
                                    samples_ + "\" format raw }\n");
    ::setenv("ALSA_CONFIG_PATH", config_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("ALSA_CONFIG_PATH"); }

  // A sink on the file, whose fallback records what it is given (when the device does not open).
  std::unique_ptr<AlsaSink> MakeSink() {
    auto fallback = std::make_unique<support::RecordingSink>();
    fallback_ = fallback.get();
    return std::make_unique<AlsaSink>(std::move(fallback));
  }

  // Plays the bursts (each ends with Quiet) and returns the seconds it took.
  double PlayBursts(const std::vector<std::vector<Tone>>& bursts) {
    const auto start = std::chrono::steady_clock::now();
    {
      const auto sink = MakeSink();
      ToneInterrupt interrupt;
      for (const auto& burst : bursts) {
        for (const Tone& tone : burst) sink->Play(tone, interrupt);
        sink->Quiet();
      }
      fallbackTones_ = fallback_->Tones();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  std::vector<std::int16_t> Written() const {
    return support::SamplesFromRaw(support::ReadFile(samples_));
  }

  TemporaryDirectory dir_;
  const std::string config_ = dir_ / "asound.conf";
  const std::string samples_ = dir_ / "samples.raw";
  support::RecordingSink* fallback_ = nullptr;  // owned by the sink
  std::vector<Tone> fallbackTones_;
};

struct BurstCase {
  const char* name;
  std::vector<std::vector<Tone>> bursts;
};

void PrintTo(const BurstCase& burst, std::ostream* out) { *out << burst.name; }

class AlsaSinkBursts : public AlsaSinkOnAFile, public testing::WithParamInterface<BurstCase> {};

// Every burst reaches the device as a lead of silence of at least 10 ms and then every sample of
// its tones, one after the other; and the tones take their time, though the device does not.
TEST_P(AlsaSinkBursts, ReachTheDeviceWholeAfterALeadAndKeepTheirTime) {
  const auto& bursts = GetParam().bursts;
  const double took = PlayBursts(bursts);
  EXPECT_TRUE(fallbackTones_.empty()) << "the device opened";
  const std::vector<std::int16_t> written = Written();
  std::size_t at = 0;
  double seconds = 0;
  for (const auto& burst : bursts) {
    std::vector<std::int16_t> expected;
    for (const Tone& tone : burst) {
      const auto samples = Rendered(tone);
      expected.insert(expected.end(), samples.begin(), samples.end());
      seconds += tone.seconds;
    }
    // A tone begins with a sample of 0, then rises.
    std::size_t lead = 0;
    while (at + lead < written.size() && written[at + lead] == 0) ++lead;
    ASSERT_GE(lead, 1u) << "no sound after " << at << " samples";
    --lead;
    EXPECT_GE(lead, static_cast<std::size_t>(AlsaSink::kSampleRate / 100));
    at += lead;
    ASSERT_LE(at + expected.size(), written.size()) << "the burst is cut short";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                           written.begin() + static_cast<std::ptrdiff_t>(at)))
        << "the burst's samples differ";
    at += expected.size();
  }
  EXPECT_TRUE(std::all_of(written.begin() + static_cast<std::ptrdiff_t>(at), written.end(),
                          [](std::int16_t sample) { return sample == 0; }));
  EXPECT_GE(took, seconds);
}

INSTANTIATE_TEST_SUITE_P(Bursts, AlsaSinkBursts,
                         testing::Values(BurstCase{"BeepThenClick", {{Speaker::kBeep, kClick}}},
                                         BurstCase{"TwoClicksApart", {{kClick}, {kClick}}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A tone cut short leaves the device at once: the next burst begins with its own lead.
TEST_F(AlsaSinkOnAFile, ACutToneIsDroppedAndTheNextBurstStartsAfresh) {
  {
    const auto sink = MakeSink();
    ToneInterrupt interrupt;
    interrupt.Cancel();
    sink->Play(Tone{799.7, 60.0}, interrupt);  // a minute long, were it not cut
    sink->Quiet();
    interrupt.Reset();
    sink->Play(kClick, interrupt);
    sink->Quiet();
  }
  const auto tones = support::HeardTones(Written(), AlsaSink::kSampleRate);
  ASSERT_EQ(tones.size(), 1u) << support::Describe(tones);
  EXPECT_NEAR(tones[0].frequency, 4000, 40);
  EXPECT_NEAR(tones[0].seconds, kClick.seconds, 0.001);
}

}  // namespace
}  // namespace orivane
