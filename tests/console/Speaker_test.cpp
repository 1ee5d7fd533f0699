#include "console/Speaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "errors/RunError.h"
#include "support/HeadlessConsole.h"
#include "support/RecordingSink.h"

namespace orivane {
namespace {

using namespace std::chrono_literals;

// The sink holds every tone until the test lets it go, so the queue's waits can be seen without
// relying on real sound time.
class HeldSpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override { headless.tones->Hold(); }
  void TearDown() override { headless.tones->Release(-1); }
  Console& console() { return *headless.console; }
  testing::HeadlessConsole headless;
};

TEST_F(HeldSpeakerTest, EndRunWaitsForEveryQueuedBeep) {
  for (int i = 0; i < 3; ++i) console().Beep();
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  auto ended = std::async(std::launch::async, [this] {
    try {
      console().EndRun();
    } catch (const EndOfRun& end) {
      return end.status;
    }
    return -1;
  });
  EXPECT_EQ(ended.wait_for(50ms), std::future_status::timeout);
  headless.tones->Release(3);
  EXPECT_EQ(ended.get(), 0);
  EXPECT_EQ(headless.tones->Tones(), std::vector<Tone>(3, Speaker::kBeep));
}

TEST_F(HeldSpeakerTest, ThirtyThirdToneWaitsForRoom) {
  for (std::size_t i = 0; i < Speaker::kQueueLimit; ++i) console().Beep();
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  auto thirtyThird = std::async(std::launch::async, [this] { console().PlayTone(4000, 1); });
  EXPECT_EQ(thirtyThird.wait_for(50ms), std::future_status::timeout);
  headless.tones->Release(1);
  thirtyThird.get();
  headless.tones->Release(-1);
  const auto tones = headless.SoundedTones();
  ASSERT_EQ(tones.size(), Speaker::kQueueLimit + 1);
  EXPECT_EQ(tones.back().frequency, 4000);
}

// A paste of refused keys must not hold the run: their beeps never wait for room.
TEST_F(HeldSpeakerTest, RefusalBeepsBeyondAFullQueueAreLeftOutWithoutWaiting) {
  auto refused = std::async(std::launch::async, [this] {
    for (int i = 0; i < 40; ++i) console().RefuseKey();
  });
  ASSERT_EQ(refused.wait_for(5s), std::future_status::ready) << "a refusal beep waited";
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  EXPECT_FALSE(console().GetSpeaker().HasRoom());
  headless.tones->Release(-1);
  EXPECT_EQ(headless.SoundedTones().size(), Speaker::kQueueLimit);
}

// What an ending sounds follows at once: refusal beeps still waiting are dropped, the one
// sounding and every other tone stay, in order.
TEST_F(HeldSpeakerTest, AnEndingDropsTheRefusalBeepsNotYetSounding) {
  for (int i = 0; i < 3; ++i) console().RefuseKey();
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  console().Beep();
  console().RefuseKey();
  console().BeginEnding();
  console().PlayTone(4000, 1);
  headless.tones->Release(-1);
  const auto tones = headless.SoundedTones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0], Speaker::kBeep);
  EXPECT_EQ(tones[1], Speaker::kBeep);
  EXPECT_EQ(tones[2].frequency, 4000);
}

TEST(PlayTone, LengthIsRoundedToThirtySecondTicks) {
  struct Case {
    double ticks;
    double thirtySeconds;
  } cases[] = {{1, 32}, {0.001, 1}, {0.047, 2}, {2.5, 80}, {0.015625, 1}};
  for (const auto& c : cases) {
    testing::HeadlessConsole headless;
    headless.console->PlayTone(440, c.ticks);
    const auto tones = headless.SoundedTones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_DOUBLE_EQ(tones[0].seconds, c.thirtySeconds / 32 * Speaker::kTickSeconds) << c.ticks;
    EXPECT_EQ(tones[0].frequency, 440);
  }
}

TEST(PlayTone, ZeroDurationQueuesNothingWhateverTheFrequency) {
  testing::HeadlessConsole headless;
  headless.console->PlayTone(0, 0);
  headless.console->PlayTone(4000, 0);
  EXPECT_TRUE(headless.SoundedTones().empty());
}

TEST(PlayTone, RangeLimitsAreAccepted) {
  testing::HeadlessConsole headless;
  headless.console->PlayTone(37, 1);
  headless.console->PlayTone(32767, 67108864);
  headless.tones->Release(-1);
  EXPECT_EQ(headless.SoundedTones().size(), 2u);
}

// A tone that lasts until it is cut short: duration 0 must silence it.
class EndlessSink : public ToneSink {
 public:
  void Play(const Tone& tone, ToneInterrupt& interrupt) override {
    started.set_value();
    cut = interrupt.WaitFor(std::chrono::duration<double>(tone.seconds));
  }
  std::promise<void> started;
  bool cut = false;
};

TEST(PlayTone, ZeroDurationSilencesTheToneNowSounding) {
  auto sink = std::make_unique<EndlessSink>();
  EndlessSink* endless = sink.get();
  Speaker speaker(std::move(sink));
  speaker.PlayTone(100, 67108864);  // about 40 days
  endless->started.get_future().wait();
  speaker.PlayTone(100, 0);
  speaker.Drain();
  EXPECT_TRUE(endless->cut);
}

}  // namespace
}  // namespace orivane
