#include "console/Speaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "errors/RunError.h"
#include "support/HeadlessConsole.h"
#include "support/RecordingSink.h"

namespace orivane {
namespace {

using namespace std::chrono_literals;

// The sink holds every tone until the test lets it go, so the queue's waits can be seen without
// relying on real sound time.
class HeldSpeakerTest : public testing::Test {
 protected:
  void SetUp() override { headless.tones->Hold(); }
  void TearDown() override { headless.tones->Release(-1); }
  Console& console() { return *headless.console; }
  support::HeadlessConsole headless;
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

// Nor does a text of Ctrl+G, which beeps for each one as it is written: echoed in the banner text
// and again on the progress line, forty of them held the run for ten seconds.
TEST_F(HeldSpeakerTest, EchoBeepsBeyondAFullQueueAreLeftOutWithoutWaiting) {
  auto written = std::async(std::launch::async, [this] { console().WriteText(Bytes(40, '\x07')); });
  const bool atOnce = written.wait_for(5s) == std::future_status::ready;
  if (!atOnce) headless.tones->Release(-1);  // else the write would never end
  ASSERT_TRUE(atOnce) << "an echo beep waited";
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  EXPECT_FALSE(console().GetSpeaker().HasRoom());
  headless.tones->Release(-1);
  EXPECT_EQ(headless.SoundedTones().size(), Speaker::kQueueLimit);
}

struct EndingBeepsCase {
  const char* name;
  void (*begin)(Console&);
  std::size_t keyBeepsKept;  // of the two echo beeps and the refusal waiting behind the first
};

void PrintTo(const EndingBeepsCase& c, std::ostream* out) { *out << c.name; }

class EndingBeeps : public HeldSpeakerTest, public testing::WithParamInterface<EndingBeepsCase> {};

// A finish and the error report keep the beeps of echoed text and drop refusals; a run abandoned
// drops both. The beep sounding and the ending's own tones always stay, in order.
TEST_P(EndingBeeps, KeepOrDropTheBeepsOfKeysNotYetSounding) {
  console().RefuseKey();
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  console().WriteText("\x07\x07");
  console().RefuseKey();
  GetParam().begin(console());
  console().Beep();
  console().PlayTone(4000, 1);
  headless.tones->Release(-1);
  const auto tones = headless.SoundedTones();
  std::vector<Tone> expected(1 + GetParam().keyBeepsKept + 1, Speaker::kBeep);
  expected.push_back(*Speaker::ToneFor(4000, 1));
  EXPECT_EQ(tones, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingBeeps,
    testing::Values(
        EndingBeepsCase{"Finishing", [](Console& console) { console.BeginEnding(); }, 2},
        EndingBeepsCase{"Abandoning", [](Console& console) { console.BeginAbandoning(); }, 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The break key abandons the run: EndRun waits for the beep sounding, not for a queue of echoes.
TEST_F(HeldSpeakerTest, TheBreakDropsTheEchoBeepsNotYetSounding) {
  console().WriteText(Bytes(Speaker::kQueueLimit, '\x07'));
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  console().GetKeyboard().RaiseBreak();
  auto ended = std::async(std::launch::async, [this] {
    try {
      console().WriteText("x");
    } catch (const EndOfRun&) {
      return true;
    }
    return false;
  });
  EXPECT_TRUE(headless.RoomComes()) << "the echo beeps are still queued";
  headless.tones->Release(-1);
  EXPECT_TRUE(ended.get());
  EXPECT_EQ(headless.SoundedTones().size(), 1u);
}

// Before a system command starts only the beep sounding is let end: refusals and echoes still
// queued are dropped, so the command does not start seconds after the answer.
TEST_F(HeldSpeakerTest, ASystemCommandStartsOnceTheBeepSoundingHasEnded) {
  for (std::size_t i = 0; i < Speaker::kQueueLimit / 2; ++i) console().RefuseKey();
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  console().WriteText(Bytes(Speaker::kQueueLimit / 2, '\x07'));
  ASSERT_FALSE(console().GetSpeaker().HasRoom());
  std::size_t soundedAtStart = 0;
  auto ran = std::async(std::launch::async, [&] {
    console().RunExternal([&](const CommandStart&) -> pid_t {
      soundedAtStart = headless.tones->Tones().size();
      return -1;
    });
  });
  EXPECT_TRUE(headless.RoomComes()) << "the beeps of keys are still queued";
  headless.tones->Release(1);
  const bool started = ran.wait_for(5s) == std::future_status::ready;
  headless.tones->Release(-1);
  ran.get();
  EXPECT_TRUE(started) << "the command waited for more than the beep sounding";
  EXPECT_EQ(soundedAtStart, 1u);
  EXPECT_EQ(headless.backend.ExternalCommands(), 1);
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
    support::HeadlessConsole headless;
    headless.console->PlayTone(440, c.ticks);
    const auto tones = headless.SoundedTones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_DOUBLE_EQ(tones[0].seconds, c.thirtySeconds / 32 * Speaker::kTickSeconds) << c.ticks;
    EXPECT_EQ(tones[0].frequency, 440);
  }
}

TEST(PlayTone, ZeroDurationQueuesNothingWhateverTheFrequency) {
  support::HeadlessConsole headless;
  headless.console->PlayTone(0, 0);
  headless.console->PlayTone(4000, 0);
  EXPECT_TRUE(headless.SoundedTones().empty());
}

TEST(PlayTone, RangeLimitsAreAccepted) {
  support::HeadlessConsole headless;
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

// A sink that does not come back from its tone, cut short or not, until the test lets it go; it
// says when it is destroyed, which is when the worker that held it has ended.
class StuckSink : public ToneSink {
 public:
  StuckSink(std::shared_future<void> release, std::promise<void> destroyed)
      : release_(std::move(release)), destroyed_(std::move(destroyed)) {}
  ~StuckSink() override { destroyed_.set_value(); }
  void Play(const Tone&, ToneInterrupt&) override {
    started.set_value();
    release_.wait();
  }
  std::promise<void> started;

 private:
  std::shared_future<void> release_;
  std::promise<void> destroyed_;
};

// Stopping never waits on a sink stuck in a device: the worker is left behind, and what it does
// once it comes back reaches no one.
TEST(SpeakerStop, LeavesAWorkerStuckInItsSinkBehind) {
  std::promise<void> release;
  std::promise<void> destroyed;
  std::future<void> gone = destroyed.get_future();
  auto sink = std::make_unique<StuckSink>(release.get_future().share(), std::move(destroyed));
  std::future<void> started = sink->started.get_future();
  std::atomic<int> done{0};
  auto speaker = std::make_unique<Speaker>(std::move(sink), [&done] { ++done; });
  speaker->Beep();
  ASSERT_EQ(started.wait_for(5s), std::future_status::ready);
  auto stopped = std::async(std::launch::async, [&speaker] { return speaker->Stop(); });
  const bool returned = stopped.wait_for(5s) == std::future_status::ready;
  if (!returned) release.set_value();
  ASSERT_TRUE(returned) << "Stop waits for the stuck worker";
  EXPECT_FALSE(stopped.get()) << "the worker cannot have ended";
  speaker.reset();
  release.set_value();
  ASSERT_EQ(gone.wait_for(5s), std::future_status::ready) << "the worker ends once let go";
  EXPECT_EQ(done, 0) << "the tone it finished is told to no one";
}

}  // namespace
}  // namespace orivane
