// The built program in a pseudo-terminal, as a user at a terminal meets it:
// - the time from starting it to its first screen waiting for a key;
// - key-to-screen latency at the banner text entry (goal: median under 2 ms), with the bytes sent
//   to the terminal for each echoed key (goal: under 16);
// - CPU time used while it waits 5 s for a key (goal: under 0.01 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProcessCpu.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace {

using orivane::support::AtFirstKeyWait;
using orivane::support::PtySession;
using orivane::support::SchedulerCpuSeconds;
using orivane::support::TemporaryDirectory;
using Clock = std::chrono::steady_clock;

// Fill key ENTER, scale 1, file name A: the cursor then waits on the cyan line of row 9.
bool AtTextEntry(PtySession& session) {
  if (!AtFirstKeyWait(session)) return false;
  session.Send("\r1A\r");
  return session.WaitUntil(
      [&] { return session.Screen().CursorRow() == 9 && session.Screen().CursorColumn() == 2; });
}

void BM_StartToFirstScreen(benchmark::State& state) {
  TemporaryDirectory dir;
  for (auto _ : state) {
    const auto start = Clock::now();
    PtySession session({.workDir = dir.Path()});
    if (!AtFirstKeyWait(session)) {
      state.SkipWithError("no first screen");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    session.Send("\x1b");
    session.WaitForExit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_KeyToScreen(benchmark::State& state) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  if (!AtTextEntry(session)) {
    state.SkipWithError("the text entry did not come");
    return;
  }
  std::vector<double> latencies;
  std::size_t bytes = 0;
  int column = 2;
  for (auto _ : state) {
    if (column > 70) {
      state.PauseTiming();
      session.Send(std::string(static_cast<std::size_t>(column - 2), '\b'));
      session.WaitUntil([&] { return session.Screen().CursorColumn() == 2; });
      column = 2;
      state.ResumeTiming();
    }
    const std::string letter(1, static_cast<char>('a' + latencies.size() % 26));
    const std::size_t before = session.Output().size();
    const auto start = Clock::now();
    session.Send(letter);
    const bool shown = session.WaitUntil([&] {
      return session.Screen().Cell(9, column) == letter &&
             session.Screen().CursorColumn() == column + 1;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!shown) {
      state.SkipWithError("a key was not echoed");
      return;
    }
    state.SetIterationTime(seconds);
    latencies.push_back(seconds);
    bytes += session.Output().size() - before;
    ++column;
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_ms"] = latencies[latencies.size() / 2] * 1e3;
  state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100] * 1e3;
  state.counters["bytes_per_echoed_key"] =
      static_cast<double>(bytes) / static_cast<double>(latencies.size());
}
BENCHMARK(BM_KeyToScreen)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_IdleAtKeyWait(benchmark::State& state) {
  TemporaryDirectory dir;
  for (auto _ : state) {
    PtySession session({.workDir = dir.Path()});
    if (!AtFirstKeyWait(session)) {
      state.SkipWithError("no first screen");
      return;
    }
    const double before = SchedulerCpuSeconds(session.Pid());
    const double statBefore = session.CpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    state.counters["cpu_seconds_in_5s"] = SchedulerCpuSeconds(session.Pid()) - before;
    // The same from the user and system times of /proc/PID/stat, which count whole clock ticks.
    state.counters["cpu_ticks_seconds_in_5s"] = session.CpuSeconds() - statBefore;
    state.counters["cpu_seconds_to_first_screen"] = before;
  }
}
BENCHMARK(BM_IdleAtKeyWait)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
