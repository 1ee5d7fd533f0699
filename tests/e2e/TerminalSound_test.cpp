// Sound on a terminal: the bell when there is no sound card, ALSA never writes on the screen, and
// every tone of an ending reaches a sound server whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "console/Speaker.h"
#include "support/HeardTones.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/PulseNullSink.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

// The abort ending sounds a beep and the closing click: two tones.
int BellsForAnAbort(const std::vector<std::string>& env) {
  TemporaryDirectory dir;
  PtySession session({.env = env, .workDir = dir.Path()});
  EXPECT_TRUE(session.WaitUntil([&] { return session.Screen().CursorRow() == 4; }));
  session.Send("\x1b");
  EXPECT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Output().find("ALSA"), std::string::npos)
      << "nothing of ALSA reaches the terminal";
  // Rung by the terminal: a BEL that ends a string (the cursor's colour) rings nothing.
  return session.Screen().Bells();
}

TEST(Sound, BellRingsForEachTone) { EXPECT_EQ(BellsForAnAbort({"ORIVANE_SOUND=bell"}), 2); }

TEST(Sound, OffIsSilent) { EXPECT_EQ(BellsForAnAbort({"ORIVANE_SOUND=off"}), 0); }

// An ALSA configuration whose default device cannot exist, wherever the test runs.
TEST(Sound, AutoWithoutASoundDeviceFallsBackToTheBellQuietly) {
  TemporaryDirectory config;
  const std::string path = config / "asound.conf";
  std::ofstream(path) << "pcm.!default { type plug slave.pcm \"nosuch\" }\n";
  EXPECT_EQ(BellsForAnAbort({"ORIVANE_SOUND=auto", "ALSA_CONFIG_PATH=" + path}), 2);
}

TEST(Sound, AlsaWithoutASoundDeviceKeepsSilent) {
  TemporaryDirectory config;
  const std::string path = config / "asound.conf";
  std::ofstream(path) << "pcm.!default { type plug slave.pcm \"nosuch\" }\n";
  EXPECT_EQ(BellsForAnAbort({"ORIVANE_SOUND=alsa", "ALSA_CONFIG_PATH=" + path}), 0);
}

// ALSA's library found first on LD_LIBRARY_PATH is one that cannot serve (tests/sound/stubs). The
// program starts all the same, and sounds as it does without a sound card: the bell for auto,
// silence for alsa, which then says, once the terminal is given back, what was wrong with the
// library. A device that does not open is not the library's fault and is not said.
struct StubCase {
  const char* name;
  const char* stub;
  const char* sound;
  int bells;
  const char* said;  // on the terminal after the give-back, or nothing at all
};

void PrintTo(const StubCase& stub, std::ostream* out) { *out << stub.name; }

class SoundLibrary : public testing::TestWithParam<StubCase> {};

TEST_P(SoundLibrary, ThatCannotServeLeavesTheToneToTheBellOrSilence) {
  const StubCase& given = GetParam();
  const std::string stubs = std::string(ORIVANE_ALSA_STUBS) + "/" + given.stub;
  TemporaryDirectory dir;
  PtySession session(
      {.env = {"ORIVANE_SOUND=" + std::string(given.sound), "LD_LIBRARY_PATH=" + stubs},
       .workDir = dir.Path()});
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().CursorRow() == 4; }))
      << session.Output();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  const std::string& output = session.Output();
  EXPECT_EQ(session.Screen().Bells(), given.bells);
  const std::size_t said = output.find("orivane: ");
  if (*given.said == '\0') {
    EXPECT_EQ(said, std::string::npos) << output.substr(said);
  } else {
    ASSERT_NE(said, std::string::npos);
    EXPECT_NE(output.find(given.said, said), std::string::npos) << output.substr(said);
    EXPECT_EQ(output.find('\x1b', said), std::string::npos)
        << "said after the terminal is given back, nothing drawn after it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stubs, SoundLibrary,
    testing::Values(StubCase{"AutoUnloadable", "unloadable", "auto", 2, ""},
                    StubCase{"AutoLacking", "lacking", "auto", 2, ""},
                    StubCase{"AutoDeviceRefused", "refusing", "auto", 2, ""},
                    StubCase{"AlsaUnloadable", "unloadable", "alsa", 0,
                             "ORIVANE_SOUND=alsa, but there is no sound: libalsa_stub_missing.so"},
                    StubCase{"AlsaLacking", "lacking", "alsa", 0,
                             "ORIVANE_SOUND=alsa, but there is no sound: libasound.so.2 has no "
                             "snd_pcm_drain"},
                    StubCase{"AlsaDeviceRefused", "refusing", "alsa", 0, ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The endings' tones, as the monitor of a PulseAudio null sink hears them through ALSA's pulse
// plugin: each one whole, at its pitch, in order. The first tone of a burst is the one a sound
// server may clip when it starts the stream.
struct EndingCase {
  const char* name;
  const char* keys;
  std::vector<Tone> tones;
};

void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

const Tone kClick{4000, Speaker::kTickSeconds};

class EndingSound : public testing::TestWithParam<EndingCase> {};

TEST_P(EndingSound, EveryToneReachesTheSoundServerWhole) {
  PulseNullSink server;
  if (!server.Ready()) GTEST_SKIP() << server.Failure();
  ASSERT_TRUE(server.StartRecording()) << server.Failure();
  const double before = server.RecordedSeconds();
  TemporaryDirectory dir;
  PtySession session(
      {.env = server.ClientEnvironment({"ORIVANE_SOUND=alsa"}), .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send(GetParam().keys);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Output().find("ALSA"), std::string::npos);
  // What the sink played before the program ended is in the recording once a little more is.
  const double ended = server.RecordedSeconds();
  ASSERT_TRUE(server.WaitForRecordedSeconds(ended + 0.2)) << server.Failure();
  const std::vector<std::int16_t> all = server.Recorded();
  const auto first = static_cast<std::ptrdiff_t>(before * PulseNullSink::kSampleRate);
  const auto heard =
      HeardTones({all.begin() + std::min<std::ptrdiff_t>(first, std::ssize(all)), all.end()},
                 PulseNullSink::kSampleRate);
  const std::vector<Tone>& expected = GetParam().tones;
  ASSERT_EQ(heard.size(), expected.size()) << Describe(heard);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(heard[i].frequency, expected[i].frequency, expected[i].frequency * 0.01)
        << Describe(heard);
    // A millisecond: the fades' first steps are below what counts as sound.
    EXPECT_NEAR(heard[i].seconds, expected[i].seconds, 0.001) << Describe(heard);
  }
  for (std::size_t i = 1; i < heard.size(); ++i) {
    EXPECT_NEAR(heard[i].start, heard[i - 1].start + heard[i - 1].seconds, 0.001)
        << "no gap between the tones: " << Describe(heard);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingSound,
                         testing::Values(EndingCase{"Abort", "\x1b", {Speaker::kBeep, kClick}},
                                         EndingCase{"Finish", "\r1A\rX\rN", {kClick}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane::support
