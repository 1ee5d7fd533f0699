// A sound card that stops taking sound (tests/sound/stubs: an open, writes or the drain that block,
// writes that take nothing): the device is given up within its deadline, every tone it did not take
// goes to the fallback whole, and why is noted.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/Speaker.h"
#include "sound/AlsaSink.h"
#include "support/RecordingSink.h"

namespace orivane {
namespace {

using namespace std::chrono_literals;

const std::string kStubs = ORIVANE_ALSA_STUBS;
const Tone kClick{4000, Speaker::kTickSeconds};

struct StallCase {
  const char* name;
  const char* stub;
  const char* why;              // what is noted
  std::vector<Tone> fallsBack;  // the tones the fallback sounds
};

void PrintTo(const StallCase& stall, std::ostream* out) { *out << stall.name; }

// A function of the stub the sink has loaded (the stub's own, not one loaded anew); none when it
// has not been loaded.
template <typename Function>
Function StubFunction(const std::string& library, const char* name) {
  void* const loaded = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (loaded == nullptr) return nullptr;
  void* const address = ::dlsym(loaded, name);
  ::dlclose(loaded);  // the sink's own load keeps it
  return reinterpret_cast<Function>(address);
}

// What blocks in the stub is let go, so that the device's thread can end before the test does.
void ReleaseStub(const std::string& library) {
  if (const auto release = StubFunction<void (*)()>(library, "OrivaneStubRelease")) release();
}

long StubWrites(const std::string& library) {
  const auto writes = StubFunction<long (*)()>(library, "OrivaneStubWrites");
  return writes != nullptr ? writes() : -1;
}

// Waits, for 10 s at most, until the stub has been written to `count` times.
bool StubWritesReach(const std::string& library, long count) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (StubWrites(library) < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class AlsaSinkOnAStalledDevice : public testing::TestWithParam<StallCase> {
 protected:
  void TearDown() override { ReleaseStub(library_); }
  long Writes() const { return StubWrites(library_); }

  const std::string library_ = kStubs + "/" + GetParam().stub + "/libasound.so.2";
};

TEST_P(AlsaSinkOnAStalledDevice, GivesItUpAndLeavesEveryToneToTheFallback) {
  auto fallback = std::make_unique<support::RecordingSink>();
  support::RecordingSink* const heard = fallback.get();
  const auto notes = std::make_shared<SoundNotes>();
  auto sink = std::make_unique<AlsaSink>(
      std::move(fallback),
      AlsaSink::Options{
          .library = library_.c_str(), .notes = notes, .instead = "the bell took its place"});
  ToneInterrupt interrupt;
  auto played = std::async(std::launch::async, [&] {
    sink->Play(Speaker::kBeep, interrupt);
    sink->Play(kClick, interrupt);
    sink->Quiet();
  });
  // Well past the open's second and the beep's 0.447 s: a device that holds the sink holds it for
  // good.
  const bool ended = played.wait_for(10s) == std::future_status::ready;
  if (!ended) TearDown();
  ASSERT_TRUE(ended) << "the sink waits on the device";
  played.get();
  EXPECT_EQ(heard->Tones(), GetParam().fallsBack);
  const std::vector<std::string> said = notes->Lines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], std::string(GetParam().why) + ", so the bell took its place");
  // A write that takes nothing is no progress: tried again after a pause, never in a spin.
  EXPECT_LT(Writes(), 1000);
}

// However long the tone was to be, cut short it leaves a device stuck in its write at once.
TEST(AlsaSinkOnAStuckDevice, LeavesItWhenTheToneIsCutShort) {
  const std::string library = kStubs + "/write-blocks/libasound.so.2";
  auto fallback = std::make_unique<support::RecordingSink>();
  support::RecordingSink* const heard = fallback.get();
  const auto notes = std::make_shared<SoundNotes>();
  auto sink = std::make_unique<AlsaSink>(
      std::move(fallback), AlsaSink::Options{.library = library.c_str(), .notes = notes});
  ToneInterrupt interrupt;
  auto played = std::async(std::launch::async, [&] { sink->Play(Tone{800, 60}, interrupt); });
  ASSERT_TRUE(StubWritesReach(library, 1)) << "the device never got the tone";
  interrupt.Cancel();
  const bool ended = played.wait_for(10s) == std::future_status::ready;
  ReleaseStub(library);
  ASSERT_TRUE(ended) << "the sink waits out the tone's minute";
  played.get();
  EXPECT_TRUE(heard->Tones().empty()) << "a tone cut short sounds nowhere else";
  EXPECT_EQ(notes->Lines(),
            std::vector<std::string>{
                "the sound device did not let go of a tone cut short within 0.1 s, so the bell "
                "took its place"});
}

INSTANTIATE_TEST_SUITE_P(
    Stubs, AlsaSinkOnAStalledDevice,
    testing::Values(StallCase{"OpenBlocks",
                              "open-blocks",
                              "the sound device did not open within 1 s",
                              {Speaker::kBeep, kClick}},
                    StallCase{"WriteBlocks",
                              "write-blocks",
                              "the sound device did not take a tone within its length and 0.2 s",
                              {Speaker::kBeep, kClick}},
                    StallCase{"WriteTakesNothing",
                              "write-takes-nothing",
                              "the sound device did not take a tone within its length and 0.2 s",
                              {Speaker::kBeep, kClick}},
                    // Both tones went in; what is left is their sound's end.
                    StallCase{
                        "DrainBlocks",
                        "drain-blocks",
                        "the sound device did not play out its last tone within 0.2 s of its end",
                        {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
