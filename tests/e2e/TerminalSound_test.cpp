// Sound on a terminal: the bell when there is no sound card, and ALSA never writes on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane::testing {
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
  return static_cast<int>(std::count(session.Output().begin(), session.Output().end(), '\a'));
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

}  // namespace
}  // namespace orivane::testing
