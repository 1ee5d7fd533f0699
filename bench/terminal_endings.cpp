// How fast the built program gives way when the world turns against it, in a pseudo-terminal:
// - ESC after a paste of 100 keys the scale prompt refuses: the abort message (goal: under 1 s)
//   and the end of the process (goal: under 1.5 s);
// - SIGTERM while an ending waits for a full sound queue (goal: ended within 0.2 s);
// - SIGTERM while a print command hangs: one that ends on it, and one deaf to it, which is killed
//   after the grace period (goal: within the grace period plus 0.1 s);
// - the terminal closing with no SIGHUP reaching the program: time to the end, and the CPU time
//   used from the close to the end (goal: 0.00 s; a spinning wait used all of it).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Files.h"
#include "support/ProcessCpu.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace {

using orivane::support::AtFirstKeyWait;
using orivane::support::PtyOptions;
using orivane::support::PtySession;
using orivane::support::SchedulerCpuSeconds;
using orivane::support::TemporaryDirectory;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// User and system time of the children this process has reaped, and theirs.
double ReapedChildrenCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_EscAfterRefusedPaste(benchmark::State& state) {
  for (auto _ : state) {
    TemporaryDirectory dir;
    PtySession session({.workDir = dir.Path()});
    if (!AtFirstKeyWait(session)) return state.SkipWithError("no first screen");
    session.Send("\r");
    std::string paste(100, 'x');
    paste += '\x1b';
    session.Send(paste);
    const auto start = Clock::now();
    if (!session.WaitUntil([&] { return session.Screen().Contains("Operator Aborted!"); }, 60s)) {
      return state.SkipWithError("no abort message");
    }
    state.counters["abort_shown_s"] = SecondsSince(start);
    if (!session.WaitForExit(60s)) return state.SkipWithError("did not end");
    state.counters["ended_s"] = SecondsSince(start);
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(BM_EscAfterRefusedPaste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SigtermWithAFullSoundQueue(benchmark::State& state) {
  for (auto _ : state) {
    TemporaryDirectory dir;
    // The bell keeps the tones' time, as a sound card does.
    PtySession session({.env = {"ORIVANE_SOUND=bell"}, .workDir = dir.Path()});
    if (!AtFirstKeyWait(session)) return state.SkipWithError("no first screen");
    session.Send("\r1A\r");
    session.WaitUntil([&] { return session.Screen().CursorRow() == 9; });
    // 32 echoed Ctrl+G fill the queue; the finish then waits for eight seconds of beeps.
    std::string bells(32, '\x07');
    bells += '\r';
    session.Send(bells);
    if (!session.WaitForText(12, 2, "Print A.BAN now?")) {
      return state.SkipWithError("no print question");
    }
    session.Send("n");
    if (!session.WaitUntil([&] { return session.Screen().Contains("Finished!"); })) {
      return state.SkipWithError("no finish");
    }
    const auto start = Clock::now();
    session.Signal(SIGTERM);
    if (!session.WaitForExit(60s)) return state.SkipWithError("did not end");
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(BM_SigtermWithAFullSoundQueue)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Arg 0: a command that ends on SIGTERM; 1: one deaf to every signal it can ignore.
void BM_SigtermWithAHungPrintCommand(benchmark::State& state) {
  const bool deaf = state.range(0) == 1;
  for (auto _ : state) {
    TemporaryDirectory dir;
    const std::string comspec = dir / "comspec";
    orivane::support::WriteFile(comspec,
                                deaf ? "#!/bin/sh\n: > started\ntrap '' TERM HUP INT QUIT TSTP\n"
                                       "while :; do sleep 0.05; done\n"
                                     : "#!/bin/sh\n: > started\nexec sleep 30\n",
                                0755);
    PtySession session({.env = {"COMSPEC=" + comspec}, .workDir = dir.Path()});
    if (!AtFirstKeyWait(session)) return state.SkipWithError("no first screen");
    session.Send("\r1A\r\rY");
    if (!session.WaitUntil([&] { return std::filesystem::exists(dir / "started"); })) {
      return state.SkipWithError("the command did not start");
    }
    const auto start = Clock::now();
    session.Signal(SIGTERM);
    if (!session.WaitForExit(60s)) return state.SkipWithError("did not end");
    state.SetIterationTime(SecondsSince(start));
  }
}
BENCHMARK(BM_SigtermWithAHungPrintCommand)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_TerminalClosesWithoutHangUpSignal(benchmark::State& state) {
  for (auto _ : state) {
    TemporaryDirectory dir;
    const double reapedBefore = ReapedChildrenCpuSeconds();
    PtySession session({.workDir = dir.Path(), .leaderIgnoresHangUp = true});
    if (!AtFirstKeyWait(session)) return state.SkipWithError("no first screen");
    const double cpuAtClose = SchedulerCpuSeconds(session.Pid());
    const auto start = Clock::now();
    session.CloseTerminal();
    if (!session.WaitForExit(10s)) return state.SkipWithError("did not end");
    state.SetIterationTime(SecondsSince(start));
    // The whole run's CPU time less what it had used when the terminal closed (the small session
    // leader's share counts against the program).
    state.counters["cpu_after_close_s"] = ReapedChildrenCpuSeconds() - reapedBefore - cpuAtClose;
  }
}
BENCHMARK(BM_TerminalClosesWithoutHangUpSignal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
