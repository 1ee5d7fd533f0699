// Ctrl+Z again and again with the terminal's input full of keys typed ahead: every key stays the
// run's, none is left in the terminal for the shell while the run is stopped, and no stop ends the
// run as though the terminal had gone.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

using namespace std::chrono_literals;

// A banner file at scale 1 holds this many bytes for each character of the text.
constexpr std::uintmax_t kBytesPerCharacter = 402;

TEST(SuspendStorm, KeysTypedAheadOfEachCtrlZStayTheRuns) {
  constexpr int kStops = 10;
  constexpr int kKeys = 3000;  // most of what the terminal's input holds
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .jobControl = true});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\r1A\r");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().CursorRow() == 9; }));
  int leftToTheShell = 0;
  for (int stop = 0; stop < kStops; ++stop) {
    session.Send(std::string(kKeys, 'a') + "\x1a");
    if (!session.WaitForStop()) {
      ASSERT_TRUE(session.WaitForExit(100ms)) << "no stop " << stop;
      FAIL() << "the run ended before stop " << stop << ", signal " << session.TermSignal()
             << ", status " << session.ExitCode();
    }
    EXPECT_TRUE(session.ModesRestored()) << "stop " << stop;
    // The shell would read these while the run is stopped.
    leftToTheShell += session.TakeUnreadInput();
    session.Signal(SIGCONT);
    // Back in raw mode: keys sent from now on are the run's again.
    ASSERT_TRUE(session.WaitUntil([&] {
      return !session.Stopped() && (session.Modes().c_lflag & ICANON) == 0;
    })) << "stop "
        << stop;
  }
  EXPECT_EQ(leftToTheShell, 0);
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText(12, 2, "Print A.BAN now?", 20s));
  session.Send("n");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(std::filesystem::file_size(dir / "A.BAN"), kBytesPerCharacter * kStops * kKeys)
      << "keys lost";
}

}  // namespace
}  // namespace orivane::support
