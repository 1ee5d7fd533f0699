// Sound on a terminal: the bell when there is no sound card, ALSA never writes on the screen,
// every tone of an ending reaches a sound server whole, and a sound card or server that stops
// taking sound never holds the run.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "console/Speaker.h"
#include "e2e/TerminalChecks.h"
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

using namespace std::chrono_literals;

// Once the terminal is given back, `said` and nothing else of the program's: no escape sequence
// after it.
void ExpectSaidAfterTheGiveBack(const PtySession& session, const std::string& said) {
  const std::string& output = session.Output();
  const std::size_t at = output.find("orivane: ");
  ASSERT_NE(at, std::string::npos) << "nothing said";
  EXPECT_EQ(output.substr(at), "orivane: " + said + "\r\n");
}

const std::string kOpenStalled = "the sound device did not open within 1 s";
const std::string kToneStalled = "the sound device did not take a tone within its length and 0.2 s";
const std::string kBellInstead = ", so the bell took its place";

// ALSA's library found first is one whose device stops taking sound (tests/sound/stubs): its open,
// its writes or its drain block for good, or its writes take nothing. The ending's tones give the
// device up within their deadline; the run ends by itself as it would without a sound card, and
// says why once the terminal is given back.
struct StalledCase {
  const char* name;
  const char* stub;
  const char* sound;
  int bells;
  std::string said;
};

void PrintTo(const StalledCase& stalled, std::ostream* out) { *out << stalled.name; }

class StalledSoundDevice : public testing::TestWithParam<StalledCase> {};

TEST_P(StalledSoundDevice, IsGivenUpAndTheRunEndsByItself) {
  const StalledCase& given = GetParam();
  TemporaryDirectory dir;
  PtySession session(
      {.env = {"ORIVANE_SOUND=" + std::string(given.sound),
               "LD_LIBRARY_PATH=" + std::string(ORIVANE_ALSA_STUBS) + "/" + given.stub},
       .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit(10s)) << "the ending waits on the device";
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().Bells(), given.bells);
  ExpectSaidAfterTheGiveBack(session, given.said);
  ExpectTerminalGivenBack(session);
}

const std::string kDrainStalled =
    "the sound device did not play out its last tone within 0.2 s of its end";

INSTANTIATE_TEST_SUITE_P(
    Stubs, StalledSoundDevice,
    testing::Values(
        StalledCase{"AutoOpenBlocks", "open-blocks", "auto", 2, kOpenStalled + kBellInstead},
        StalledCase{"AutoWriteBlocks", "write-blocks", "auto", 2, kToneStalled + kBellInstead},
        StalledCase{"AutoWriteTakesNothing", "write-takes-nothing", "auto", 2,
                    kToneStalled + kBellInstead},
        StalledCase{"AlsaWriteBlocks", "write-blocks", "alsa", 0,
                    kToneStalled + ", so the rest of the run was silent"},
        // The device took both tones; only the wait for their sound's end is given up.
        StalledCase{"AutoDrainBlocks", "drain-blocks", "auto", 0, kDrainStalled + kBellInstead}),
    [](const auto& instance) { return std::string(instance.param.name); });

// SIGTERM while the ending's first tone is stuck in the device ends the run at once, as at any
// other wait: the speaker's thread is not waited for, and the terminal is given back. The sink
// gives a stuck device up (and notes why) 0.1 s after the cut at the soonest, and a stuck open only
// a second after it began: an ending that waited for the speaker's thread would say so after the
// give-back, one that does not wait has nothing to say.
struct StuckCase {
  const char* name;
  const char* stub;
  bool saysNothing;
};

void PrintTo(const StuckCase& stuck, std::ostream* out) { *out << stuck.name; }

class StuckSoundDevice : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckSoundDevice, GivesWayToSigterm) {
  TemporaryDirectory dir;
  PtySession session(
      {.env = {"ORIVANE_SOUND=auto",
               "LD_LIBRARY_PATH=" + std::string(ORIVANE_ALSA_STUBS) + "/" + GetParam().stub},
       .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  session.Send("\x1b");
  // The ending's text is shown while its tones sound.
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().Contains("Operator Aborted!"); }));
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit()) << "SIGTERM did not end the run";
  EXPECT_EQ(session.TermSignal(), SIGTERM);
  if (GetParam().saysNothing) {
    const std::size_t said = session.Output().find("orivane: ");
    EXPECT_EQ(said, std::string::npos) << "the ending waited: " << session.Output().substr(said);
  }
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Stubs, StuckSoundDevice,
                         testing::Values(StuckCase{"OpenBlocks", "open-blocks", true},
                                         StuckCase{"WriteBlocks", "write-blocks", false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The tests' own PulseAudio server, behind ALSA's default device, stopped (SIGSTOP) before the
// run's first tone or after one has sounded: the first finds the open stalled, the second the
// writes (or the end of the tone before). Either way the bell takes the ending's tones and the
// run ends, by itself or at once on SIGTERM.
struct FrozenCase {
  const char* name;
  bool toneFirst;  // a refused key's beep is heard before the server stops
  bool sigterm;    // sent once the ending shows
};

void PrintTo(const FrozenCase& frozen, std::ostream* out) { *out << frozen.name; }

class FrozenSoundServer : public testing::TestWithParam<FrozenCase> {};

TEST_P(FrozenSoundServer, NeverHoldsTheRun) {
  const FrozenCase& given = GetParam();
  PulseNullSink server;
  if (!server.Ready()) GTEST_SKIP() << server.Failure();
  ASSERT_TRUE(server.StartRecording()) << server.Failure();
  TemporaryDirectory dir;
  PtySession session(
      {.env = server.ClientEnvironment({"ORIVANE_SOUND=auto"}), .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  if (given.toneFirst) {
    const double before = server.RecordedSeconds();
    session.Send("\xe2\x82\xac");  // the euro sign, which code page 437 lacks: refused
    // The beep, whole, and a little silence after it.
    ASSERT_TRUE(session.WaitUntil([&] {
      const std::vector<std::int16_t> all = server.Recorded();
      const auto first = static_cast<std::ptrdiff_t>(before * PulseNullSink::kSampleRate);
      if (first >= std::ssize(all)) return false;
      const auto heard = HeardTones({all.begin() + first, all.end()}, PulseNullSink::kSampleRate);
      return heard.size() == 1 &&
             server.RecordedSeconds() - before > heard[0].start + heard[0].seconds + 0.2;
    })) << "the refusal beep is not heard";
  }
  ASSERT_TRUE(server.Freeze());
  session.Send("\x1b");
  if (given.sigterm) {
    ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().Contains("Operator Aborted!"); }));
    session.Signal(SIGTERM);
    ASSERT_TRUE(session.WaitForExit()) << "SIGTERM did not end the run";
    EXPECT_EQ(session.TermSignal(), SIGTERM);
  } else {
    ASSERT_TRUE(session.WaitForExit(10s)) << "the ending waits on the sound server";
    EXPECT_EQ(session.ExitCode(), 0);
    EXPECT_EQ(session.Screen().Bells(), 2);
    const std::string& output = session.Output();
    const std::size_t at = output.find("orivane: the sound device did not ");
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_NE(output.find(kBellInstead + "\r\n", at), std::string::npos) << output.substr(at);
    if (!given.toneFirst) {
      EXPECT_EQ(output.substr(at), "orivane: " + kOpenStalled + kBellInstead + "\r\n");
    }
  }
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Servers, FrozenSoundServer,
                         testing::Values(FrozenCase{"BeforeAnyTone", false, false},
                                         FrozenCase{"AfterATone", true, false},
                                         FrozenCase{"BeforeAnyToneThenSigterm", false, true},
                                         FrozenCase{"AfterAToneThenSigterm", true, true}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane::support
