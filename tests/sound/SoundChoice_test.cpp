#include "sound/SoundChoice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace orivane {
namespace {

using namespace std::chrono_literals;

TEST(SoundChoice, NamesItKnowsAndAutoForTheRest) {
  EXPECT_EQ(SoundChoiceFrom("alsa"), SoundChoice::kAlsa);
  EXPECT_EQ(SoundChoiceFrom("bell"), SoundChoice::kBell);
  EXPECT_EQ(SoundChoiceFrom("off"), SoundChoice::kOff);
  for (const char* other : {"auto", "", "OFF", "loud"}) {
    EXPECT_EQ(SoundChoiceFrom(other), SoundChoice::kAuto) << other;
  }
  EXPECT_EQ(SoundChoiceFrom(nullptr), SoundChoice::kAuto);
}

// Sound off is nothing at all: a tone of a day takes no time, so the run never waits for the
// tones it would have sounded (a queue of them once held it for seconds with nothing heard).
TEST(SoundChoice, OffWaitsForNothing) {
  const auto sink = MakeToneSink(SoundChoice::kOff, -1, false);
  ToneInterrupt interrupt;
  auto played = std::async(std::launch::async, [&] { sink->Play(Tone{800, 86400}, interrupt); });
  const bool atOnce = played.wait_for(5s) == std::future_status::ready;
  interrupt.Cancel();
  EXPECT_TRUE(atOnce);
}

}  // namespace
}  // namespace orivane
