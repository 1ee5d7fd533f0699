// Every way out of a run on a terminal gives the terminal back: the break key, SIGTERM and SIGHUP,
// a crash, and Ctrl+Z (which also takes it again on resume).

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/TerminalChecks.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

TEST(BreakKey, CtrlCEndsTheRunAtTheNextWriteWithoutWritingIt) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  // In one write: the break must be raised before the key after it is read.
  session.Send("\x03x");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().Text(4, 34, 1), " ") << "the key's echo is never written";
  EXPECT_FALSE(session.Screen().Contains("Correct?"));
  // The run's cursor stood at row 4, column 34, behind the question: the shell's prompt comes on
  // a line of its own below it, not glued to it.
  EXPECT_EQ(session.Screen().CursorRow(), 5);
  EXPECT_EQ(session.Screen().CursorColumn(), 1);
  ExpectTerminalGivenBack(session);
}

// Every signal the run acts on comes to the main thread, which also reads the keys: a Ctrl+C
// taken on the speaker's thread could raise the break after the main thread has read the key
// typed after it.
TEST(BreakKey, OnlyTheMainThreadTakesTheRunsSignals) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  const std::filesystem::path process = "/proc/" + std::to_string(session.Pid());
  int otherThreads = 0;
  for (const auto& task : std::filesystem::directory_iterator(process / "task")) {
    const bool main = task.path().filename() == std::to_string(session.Pid());
    otherThreads += main ? 0 : 1;
    const unsigned long long blocked = SignalSet(task.path() / "status", "SigBlk");
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGQUIT}) {
      EXPECT_EQ(InSet(blocked, signal), !main)
          << "thread " << task.path().filename() << ", signal " << signal;
    }
  }
  EXPECT_GE(otherThreads, 1) << "the speaker's thread";
}

// The keys the break throws away include those the run has not read from the terminal yet: none
// of them may reach the shell afterwards. A command interpreter that waits for the test holds the
// run while the keys come in. Ctrl+C goes to it, as it has the terminal; it notes it, and once the
// test lets it go it ends of it, which raises the break for the run.
TEST(BreakKey, KeysTypedAfterItDoNotReachTheShell) {
  TemporaryDirectory dir;
  const std::string comspec = dir / "comspec";
  std::ofstream(comspec) << "#!/bin/sh\ntrap 'broken=1' INT\n: > started\n"
                            "while [ ! -e go ]; do sleep 0.01; done\n"
                            "[ -n \"$broken\" ] && { trap - INT; kill -INT $$; }\n";
  std::filesystem::permissions(comspec, std::filesystem::perms::owner_all);
  PtySession session({.env = {"COMSPEC=" + comspec}, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\r1A\rX\rY");
  ASSERT_TRUE(session.WaitUntil([&] { return std::filesystem::exists(dir / "started"); }));
  session.Send("\x03");
  session.Send("zq\r");
  // The echo shows that the terminal has taken both the break and the keys.
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().Contains("zq"); }));
  std::ofstream(dir / "go").close();
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().Text(12, 1, 10), std::string(10, ' ')) << "ended at the next write";
  EXPECT_EQ(session.UnreadInput(), 0);
  ExpectTerminalGivenBack(session);
}

class EndingSignal : public testing::TestWithParam<int> {};

// At the banner text entry, so the banner file exists when the signal comes.
TEST_P(EndingSignal, ClosesTheBannerFileRestoresTheTerminalAndDiesOfIt) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\r1A\r");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().CursorRow() == 9; }));
  ASSERT_TRUE(std::filesystem::exists(dir / "A.BAN"));
  session.Signal(GetParam());
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.TermSignal(), GetParam());
  EXPECT_TRUE(std::filesystem::exists(dir / "A.BAN"));
  // The run's cursor stood on the cyan entry line, the lowest that shows anything.
  EXPECT_EQ(session.Screen().CursorRow(), 10) << "the prompt on a line of its own below it";
  EXPECT_EQ(session.Screen().CursorColumn(), 1);
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const auto& instance) {
                           return instance.param == SIGTERM ? "Term" : "Hup";
                         });

struct ClosingCase {
  const char* name;
  const char* keys;  // typed before the terminal closes
  int waitRow;       // the cursor's row at the key wait then
  std::uintmax_t bannerBytes;
};

class TerminalCloses : public testing::TestWithParam<ClosingCase> {};

// With no SIGHUP reaching the program, the closed terminal itself says so: poll() reports a
// hang-up and reads give nothing. Taken for "nothing typed", every key wait would spin for good.
TEST_P(TerminalCloses, WithoutAHangUpSignalEndsTheRunAsAHangUpKeepingTheFile) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .leaderIgnoresHangUp = true});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send(GetParam().keys);
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.Screen().CursorRow() == GetParam().waitRow; }));
  session.CloseTerminal();
  ASSERT_TRUE(session.WaitForExit(std::chrono::seconds(2))) << "CPU " << session.CpuSeconds();
  EXPECT_EQ(session.TermSignal(), SIGHUP);
  if (GetParam().bannerBytes > 0) {
    EXPECT_EQ(std::filesystem::file_size(dir / "A.BAN"), GetParam().bannerBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Waits, TerminalCloses,
                         testing::Values(ClosingCase{"AtTheFirstPrompt", "", 4, 0},
                                         ClosingCase{"AtThePrintQuestion", "\r1A\rAB\r", 12, 804}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(CrashSignal, RestoresTheTerminalBeforeDying) {
  TemporaryDirectory dir;
  PtySession session({.env = {"ASAN_OPTIONS=handle_segv=0"}, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Signal(SIGSEGV);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.TermSignal(), SIGSEGV);
  ExpectTerminalGivenBack(session);
}

// The cursor as the terminal reported it, and its own colour, come back after a crash too.
TEST(CrashSignal, GivesTheCursorBackAsTheTerminalHadIt) {
  TemporaryDirectory dir;
  PtySession session({.env = {"ASAN_OPTIONS=handle_segv=0"},
                      .workDir = dir.Path(),
                      .shownBeforeStart = "\x1b[4 q"});
  ASSERT_TRUE(AtFirstKeyWait(session));
  ASSERT_EQ(session.Screen().CursorColor(), "rgb:aa/aa/aa");
  session.Signal(SIGSEGV);
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.TermSignal(), SIGSEGV);
  EXPECT_EQ(session.Screen().CursorShape(), PtyCursorShape::kUnderline);
  EXPECT_FALSE(session.Screen().CursorBlinks());
  // Its own colour as it reported it (the emulator here reports black for its default).
  EXPECT_EQ(session.Screen().CursorColor(), "rgb:0000/0000/0000");
}

// Many resizes in quick succession, each a repaint.
void ResizeBursts(PtySession& session) {
  for (int burst = 0; burst < 50; ++burst) {
    for (int i = 0; i < 20; ++i) session.Signal(SIGWINCH);
    session.Pump();
  }
}

// The SIGCONT that ends a stop wakes the self-pipe, but the stop clears its flag itself.
void SuspendAndResume(PtySession& session) {
  session.Send("\x1a");
  ASSERT_TRUE(session.WaitForStop());
  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitUntil([&] { return !session.Stopped(); }));
}

struct IdleCase {
  const char* name;
  bool jobControl;
  void (*signals)(PtySession&);
};

class IdleAfterSignals : public testing::TestWithParam<IdleCase> {};

// Once the signals have been dealt with, the key wait sleeps again: a wake-up byte left in the
// self-pipe with no flag behind it would make every poll return at once. Judged by the CPU time
// the program uses over half a second of waiting; a spinning wait uses all of it.
TEST_P(IdleAfterSignals, TheKeyWaitUsesNoCpu) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .jobControl = GetParam().jobControl});
  ASSERT_TRUE(AtFirstKeyWait(session));
  GetParam().signals(session);
  ASSERT_TRUE(AtFirstKeyWait(session));
  const double before = session.CpuSeconds();
  session.WaitUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_LT(session.CpuSeconds() - before, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Signals, IdleAfterSignals,
                         testing::Values(IdleCase{"ResizeBursts", false, ResizeBursts},
                                         IdleCase{"SuspendAndResume", true, SuspendAndResume}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(Suspend, CtrlZGivesTheTerminalBackAndResumeRepaintsInFull) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .jobControl = true});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\x1a");
  ASSERT_TRUE(session.WaitForStop());
  EXPECT_TRUE(session.ModesRestored());
  EXPECT_TRUE(session.Screen().CursorVisible());
  EXPECT_TRUE(session.Screen().CursorBlinks()) << "the terminal's own cursor while stopped";

  session.Screen().Wipe();  // whatever the shell showed meanwhile
  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitForText(1, 1, " ORIVANE  v1.2"));
  ASSERT_TRUE(session.WaitForText(4, 4, "use the entered characters:"));
  EXPECT_EQ(session.Modes().c_lflag & (ICANON | ECHO), 0u) << "raw again";
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().CursorRow(), 16);
  ExpectTerminalGivenBack(session);
}

}  // namespace
}  // namespace orivane::support
