// The print command runs as a shell runs a job: in a process group of its own that has the
// terminal's foreground while it runs. An ending signal reaches everything the interpreter started,
// Ctrl+Z stops the command and the run together, Ctrl+C ends the run as it did, and the terminal
// comes back to the run with its size read again.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "e2e/TerminalChecks.h"
#include "support/Files.h"
#include "support/ProcessStat.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

using namespace std::chrono_literals;

constexpr auto kPrompt = 3s;

// A COMSPEC that notes its pid in command.pid after `body`, then runs `rest`.
std::string Interpreter(const TemporaryDirectory& dir, const std::string& body,
                        const std::string& rest) {
  const std::string comspec = dir / "comspec";
  WriteFile(comspec, "#!/bin/sh\n" + body + "echo $$ > command.pid\n" + rest, 0755);
  return comspec;
}

// The pid a file holds once it holds one.
pid_t PidFrom(PtySession& session, const std::filesystem::path& file) {
  pid_t pid = 0;
  session.WaitUntil([&] {
    std::ifstream(file) >> pid;
    return pid > 0;
  });
  return pid;
}

// Through to the print question of an empty banner, then Y.
void AnswerYes(PtySession& session) {
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\r1A\r\rY");
}

struct GrandchildCase {
  const char* name;
  const char* start;  // how the interpreter starts the grandchild (its pid goes to grandchild.pid)
  int signal;         // sent to the run
  // Reaped by the run, so gone altogether; a crash can only kill them, and the system's first
  // process reaps them (or, in a test's container, may leave them as zombies).
  bool reaped = true;
};

void PrintTo(const GrandchildCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kDeafToHangUp = "trap '' HUP\nsleep 300 &\n";
constexpr const char* kDeafToAll = "(trap '' HUP TERM INT QUIT; exec sleep 300) &\n";

const GrandchildCase kGrandchildren[] = {
    {"DeafToHangUpGetsSigterm", kDeafToHangUp, SIGTERM},
    {"DeafToHangUpIsKilledAfterSighup", kDeafToHangUp, SIGHUP},
    {"DeafToEverythingIsKilledAfterSigterm", kDeafToAll, SIGTERM},
    {"DeafToEverythingIsKilledByACrash", kDeafToAll, SIGSEGV, false},
};

class HungGrandchild : public testing::TestWithParam<GrandchildCase> {};

// The interpreter's own child hangs (as an lp may). The ending signal goes to the interpreter's
// whole group, and what has not ended a second later is killed: it used to stay behind with the
// system's first process as its parent and the terminal as its output.
TEST_P(HungGrandchild, GoesWithTheRunAndTheTerminalIsTheRunsAgain) {
  TemporaryDirectory dir;
  const std::string comspec =
      Interpreter(dir, std::string(GetParam().start) + "echo $! > grandchild.pid\n", "wait\n");
  PtySession session({.env = {"COMSPEC=" + comspec, "ASAN_OPTIONS=handle_segv=0"},
                      .workDir = dir.Path(),
                      .jobControl = true});
  ASSERT_NO_FATAL_FAILURE(AnswerYes(session));
  const pid_t command = PidFrom(session, dir / "command.pid");
  const pid_t grandchild = PidFrom(session, dir / "grandchild.pid");
  ASSERT_GT(command, 0);
  ASSERT_GT(grandchild, 0);
  EXPECT_EQ(session.ForegroundGroup(), command) << "the command's own group has the terminal";

  session.Signal(GetParam().signal);
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.TermSignal(), GetParam().signal);
  for (const pid_t process : {command, grandchild}) {
    std::optional<ProcessStat> left = ReadProcessStat(process);
    if (!GetParam().reaped) {
      session.WaitUntil([&] { return !(left = ReadProcessStat(process)) || left->Ended(); }, 1s);
      if (left && left->Ended()) continue;
    }
    EXPECT_FALSE(left.has_value())
        << process << " left in state " << left->state << " with parent " << left->parent;
    if (left) ::kill(process, SIGKILL);  // not to outlive the test either
  }
  // Given back from the foreground: from the background, putting the modes back would have
  // stopped the run instead.
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Grandchildren, HungGrandchild, testing::ValuesIn(kGrandchildren),
                         [](const auto& instance) { return std::string(instance.param.name); });

class EndingWhileTheCommandRuns : public testing::TestWithParam<int> {};

// The run is started by a shell without job control (sh -c), in the shell's group, which has the
// terminal's foreground. Whatever ends the run while the command has the foreground, the run
// takes it back before it gives the terminal back: else the shell would be left in the
// background of its own terminal, stopped by its next read.
TEST_P(EndingWhileTheCommandRuns, GivesTheForegroundBackToTheGroupTheRunCameFrom) {
  TemporaryDirectory dir;
  const std::string comspec = Interpreter(dir, "echo $PPID > run.pid\n", "exec sleep 30\n");
  PtySession session({.env = {"COMSPEC=" + comspec, "ASAN_OPTIONS=handle_segv=0"},
                      .workDir = dir.Path(),
                      .program = "/bin/sh",
                      .args = {"-c", std::string(ORIVANE_BINARY) +
                                         "; cut -d' ' -f5,8 /proc/$$/stat > foreground"}});
  ASSERT_NO_FATAL_FAILURE(AnswerYes(session));
  const pid_t command = PidFrom(session, dir / "command.pid");
  const pid_t run = PidFrom(session, dir / "run.pid");
  ASSERT_GT(command, 0);
  ASSERT_GT(run, 0);
  ::kill(run, GetParam());
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  // The shell's process group, and the terminal's foreground group, after the run.
  std::istringstream groups(ReadFile(dir / "foreground"));
  pid_t shellGroup = 0;
  pid_t foreground = 0;
  groups >> shellGroup >> foreground;
  EXPECT_GT(shellGroup, 0);
  EXPECT_EQ(foreground, shellGroup);
  EXPECT_TRUE(session.ModesRestored());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingWhileTheCommandRuns,
                         testing::Values(SIGTERM, SIGHUP, SIGSEGV), [](const auto& instance) {
                           return std::string(instance.param == SIGTERM  ? "Term"
                                              : instance.param == SIGHUP ? "Hup"
                                                                         : "Crash");
                         });

// A command that waits for the test.
constexpr const char* kWaitsForGo = "while [ ! -e go ]; do sleep 0.01; done\n";

bool IsStopped(pid_t process) {
  const std::optional<ProcessStat> stat = ReadProcessStat(process);
  return stat && stat->Stopped();
}

// Ctrl+Z reaches the command, which has the terminal; the run stops with it, with the terminal
// taken back first, and on resume hands it back and lets the command go on.
TEST(PrintCommandJob, CtrlZStopsTheCommandAndTheRunAndResumeContinuesBoth) {
  TemporaryDirectory dir;
  const std::string comspec = Interpreter(dir, "", kWaitsForGo);
  PtySession session({.env = {"COMSPEC=" + comspec}, .workDir = dir.Path(), .jobControl = true});
  ASSERT_NO_FATAL_FAILURE(AnswerYes(session));
  const pid_t command = PidFrom(session, dir / "command.pid");
  ASSERT_GT(command, 0);
  ASSERT_EQ(ReadProcessStat(command)->group, command) << "a process group of its own";
  ASSERT_EQ(session.ForegroundGroup(), command);

  session.Send("\x1a");
  ASSERT_TRUE(session.WaitForStop());
  EXPECT_TRUE(IsStopped(command));
  EXPECT_EQ(session.ForegroundGroup(), session.Pid()) << "the run took the terminal back";
  EXPECT_TRUE(session.ModesRestored());

  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitUntil([&] { return !session.Stopped() && !IsStopped(command); }))
      << "the command's group was not continued";
  EXPECT_EQ(session.ForegroundGroup(), command) << "the terminal handed back to the command";
  std::ofstream(dir / "go").close();
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_TRUE(session.Screen().Contains("Finished!"));
  ExpectTerminalGivenBack(session);
}

// Ctrl+C goes to the command, which has the terminal; the command ended by it raises the break,
// and the run ends at its next write, as when both were in one group.
TEST(PrintCommandJob, CtrlCThatEndsTheCommandEndsTheRunAtItsNextWrite) {
  TemporaryDirectory dir;
  const std::string comspec = Interpreter(dir, "", "exec sleep 30\n");
  PtySession session({.env = {"COMSPEC=" + comspec}, .workDir = dir.Path(), .jobControl = true});
  ASSERT_NO_FATAL_FAILURE(AnswerYes(session));
  const pid_t command = PidFrom(session, dir / "command.pid");
  ASSERT_GT(command, 0);
  session.Send("\x03");
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_FALSE(session.Screen().Contains("Finished!")) << "the finish was never written";
  ExpectTerminalGivenBack(session);
}

// A resize while the command has the terminal goes to the command's group alone; the run reads
// the size again when the terminal comes back, and so sees a window now too small for it.
TEST(PrintCommandJob, TheWindowSizeIsReadAgainWhenTheTerminalComesBack) {
  TemporaryDirectory dir;
  const std::string comspec = Interpreter(dir, "", kWaitsForGo);
  PtySession session({.env = {"COMSPEC=" + comspec}, .workDir = dir.Path(), .jobControl = true});
  ASSERT_NO_FATAL_FAILURE(AnswerYes(session));
  ASSERT_GT(PidFrom(session, dir / "command.pid"), 0);
  session.Resize(20, 60);
  std::ofstream(dir / "go").close();
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_TRUE(session.Screen().Contains("Orivane needs a window of at least 80 columns"));
}

}  // namespace
}  // namespace orivane::support
