// How soon the program ends after the last tone of its ending, with the sound going through ALSA
// to a real sound server, in a pseudo-terminal:
// - a private PulseAudio server with a null sink, through ALSA's pulse plugin; the sink's monitor
//   is recorded, so what the sink played is measured too;
// - ALSA's file plugin writing to a file over a null device, which takes samples at once.
// Endings: ESC at the first prompt (a beep of 799.7 Hz for 247 ms, then the click of 4000 Hz for
// 54.9 ms) and a whole run that finishes (the click alone).
//
// exit_delay_s: from the ending's message on the screen (its first tone is queued just before) to
// the end of the process, less the tones' length. Goal: between 0 and 0.1 s. key_delay_s: the
// same from the key that ends the run (it includes the wait for a lone ESC, ESCDELAY).
// heard_ms: the tones the device got, each as measured in the recording or file; whole: 1 when
// every tone is there at its full length (within 1 ms) and pitch.
//
// BM_EndingWithTheSoundServerStopped: the same server stopped (SIGSTOP) before the run's first
// tone, ESC at the first prompt. Arg 0 sends SIGTERM once the ending shows: sigterm_exit_s is from
// the signal to the end of the process (goal: below 0.1 s). Arg 1 lets the run end by itself:
// exit_delay_s as above (the device's open is given up after 1 s, then the bell sounds the
// tones).
//
// Arg 0 of the null sink: 0 records the monitor in short blocks, which keeps the sink mixing in
// short blocks as a sound card does; 1 records in the default (two-second) blocks, so the idle
// sink has mixed up to two seconds ahead when the run's first tone comes, and that tone waits for
// it (a null sink cannot take back what it has mixed).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "console/Speaker.h"
#include "support/Files.h"
#include "support/HeardTones.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/PulseNullSink.h"
#include "support/TemporaryDirectory.h"

namespace {

using orivane::Speaker;
using orivane::Tone;
using orivane::support::AtFirstKeyWait;
using orivane::support::HeardTone;
using orivane::support::HeardTones;
using orivane::support::PtySession;
using orivane::support::PulseNullSink;
using orivane::support::TemporaryDirectory;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRate = 48000;

struct Ending {
  const char* keys;
  const char* message;
  std::vector<Tone> tones;
};

const Ending kEndings[] = {
    {"\x1b", "Operator Aborted!", {Speaker::kBeep, Tone{4000, Speaker::kTickSeconds}}},
    {"\r1A\rX\rN", "Finished!", {Tone{4000, Speaker::kTickSeconds}}},
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Waits for the program to end without reaping it, to the moment (the pty's own waits poll).
Clock::time_point EndOf(pid_t pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, 10000);
    ::close(fd);
  }
  return Clock::now();
}

bool Whole(const std::vector<HeardTone>& heard, const std::vector<Tone>& tones) {
  if (heard.size() != tones.size()) return false;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    if (std::abs(heard[i].frequency - tones[i].frequency) > tones[i].frequency * 0.01 ||
        std::abs(heard[i].seconds - tones[i].seconds) > 0.001) {
      return false;
    }
  }
  return true;
}

// The figures of the iterations, averaged (and the worst exit delay) at the end.
struct Figures {
  double exitDelay = 0;
  double worstExitDelay = -1e9;
  double keyDelay = 0;
  double whole = 0;
  std::vector<double> heardMs;
  int runs = 0;

  void Add(double exit, double key, const std::vector<HeardTone>& heard, bool isWhole) {
    exitDelay += exit;
    worstExitDelay = std::max(worstExitDelay, exit);
    keyDelay += key;
    whole += isWhole ? 1 : 0;
    heardMs.resize(std::max(heardMs.size(), heard.size()));
    for (std::size_t i = 0; i < heard.size(); ++i) heardMs[i] += heard[i].seconds * 1000.0;
    ++runs;
  }
  void Report(benchmark::State& state) const {
    if (runs == 0) return;
    state.counters["exit_delay_s"] = exitDelay / runs;
    state.counters["worst_exit_delay_s"] = worstExitDelay;
    state.counters["key_delay_s"] = keyDelay / runs;
    state.counters["whole"] = whole / runs;
    for (std::size_t i = 0; i < heardMs.size(); ++i) {
      state.counters["heard_ms_" + std::to_string(i + 1)] = heardMs[i] / runs;
    }
  }
};

struct Timing {
  double exitDelay = 0;
  double keyDelay = 0;
};

bool Fail(benchmark::State& state, const char* why) {
  state.SkipWithError(why);
  return false;
}

// One ending; false (with the benchmark told why) when the run did not go as it should.
bool RunEnding(benchmark::State& state, const Ending& ending, std::vector<std::string> env,
               Timing& timing) {
  TemporaryDirectory dir;
  PtySession session({.env = std::move(env), .workDir = dir.Path()});
  if (!AtFirstKeyWait(session)) return Fail(state, "no first screen");
  session.Send(ending.keys);
  const auto pressed = Clock::now();
  if (!session.WaitUntil([&] { return session.Screen().Contains(ending.message); }, 10s)) {
    return Fail(state, "no ending message");
  }
  const auto shown = Clock::now();
  const auto ended = EndOf(session.Pid());
  if (!session.WaitForExit(10s)) return Fail(state, "did not end");
  double length = 0;
  for (const Tone& tone : ending.tones) length += tone.seconds;
  timing.exitDelay = Seconds(ended - shown) - length;
  timing.keyDelay = Seconds(ended - pressed) - length;
  state.SetIterationTime(Seconds(ended - shown));
  return true;
}

void BM_EndingThroughPulseNullSink(benchmark::State& state) {
  const Ending& ending = kEndings[state.range(0)];
  PulseNullSink server;
  if (!server.Ready()) return state.SkipWithError(server.Failure().c_str());
  const auto recorder = state.range(1) == 0 ? PulseNullSink::Recorder::kShortBlocks
                                            : PulseNullSink::Recorder::kIdleBlocks;
  if (!server.StartRecording(recorder)) return state.SkipWithError(server.Failure().c_str());
  Figures figures;
  for (auto _ : state) {
    const double before = server.RecordedSeconds();
    Timing timing;
    if (!RunEnding(state, ending, server.ClientEnvironment({"ORIVANE_SOUND=alsa"}), timing)) {
      return;
    }
    state.PauseTiming();
    // Two seconds more: blocks of the idle recorder come two seconds at a time.
    const double after = recorder == PulseNullSink::Recorder::kShortBlocks ? 0.3 : 4.5;
    server.WaitForRecordedSeconds(server.RecordedSeconds() + after);
    const auto all = server.Recorded();
    const auto first = std::min(all.size(), static_cast<std::size_t>(before * kRate));
    const auto heard =
        HeardTones({all.begin() + static_cast<std::ptrdiff_t>(first), all.end()}, kRate);
    figures.Add(timing.exitDelay, timing.keyDelay, heard, Whole(heard, ending.tones));
    state.ResumeTiming();
  }
  figures.Report(state);
}
BENCHMARK(BM_EndingThroughPulseNullSink)
    ->ArgNames({"ending", "idle_sink"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
// Fewer: each waits for the recorder's two-second blocks.
BENCHMARK(BM_EndingThroughPulseNullSink)
    ->ArgNames({"ending", "idle_sink"})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

void BM_EndingWithTheSoundServerStopped(benchmark::State& state) {
  const bool sigterm = state.range(0) == 0;
  PulseNullSink server;
  if (!server.Ready()) return state.SkipWithError(server.Failure().c_str());
  if (!server.StartRecording()) return state.SkipWithError(server.Failure().c_str());
  if (!server.Freeze()) return state.SkipWithError("the server did not stop");
  double total = 0;
  double worst = 0;
  int runs = 0;
  for (auto _ : state) {
    TemporaryDirectory dir;
    PtySession session(
        {.env = server.ClientEnvironment({"ORIVANE_SOUND=auto"}), .workDir = dir.Path()});
    if (!AtFirstKeyWait(session)) return state.SkipWithError("no first screen");
    session.Send("\x1b");
    if (!session.WaitUntil([&] { return session.Screen().Contains("Operator Aborted!"); }, 10s)) {
      return state.SkipWithError("no ending message");
    }
    const auto from = Clock::now();
    if (sigterm) session.Signal(SIGTERM);
    const auto ended = EndOf(session.Pid());
    if (!session.WaitForExit(10s)) return state.SkipWithError("did not end");
    const double took =
        Seconds(ended - from) - (sigterm ? 0.0 : Speaker::kBeep.seconds + Speaker::kTickSeconds);
    total += took;
    worst = std::max(worst, took);
    ++runs;
    state.SetIterationTime(Seconds(ended - from));
  }
  state.counters[sigterm ? "sigterm_exit_s" : "exit_delay_s"] = total / std::max(runs, 1);
  state.counters[sigterm ? "worst_sigterm_exit_s" : "worst_exit_delay_s"] = worst;
}
BENCHMARK(BM_EndingWithTheSoundServerStopped)
    ->ArgName("by_itself")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

void BM_EndingThroughAlsaFilePlugin(benchmark::State& state) {
  const Ending& ending = kEndings[state.range(0)];
  TemporaryDirectory dir;
  const std::string samples = dir / "samples.raw";
  const std::string config = dir / "asound.conf";
  orivane::support::WriteFile(config, "pcm.!default { type file slave.pcm { type null } file \"" +
                                          samples + "\" format raw }\n");
  Figures figures;
  for (auto _ : state) {
    Timing timing;
    if (!RunEnding(state, ending, {"ORIVANE_SOUND=alsa", "ALSA_CONFIG_PATH=" + config}, timing)) {
      return;
    }
    const auto heard =
        HeardTones(orivane::support::SamplesFromRaw(orivane::support::ReadFile(samples)), kRate);
    figures.Add(timing.exitDelay, timing.keyDelay, heard, Whole(heard, ending.tones));
  }
  figures.Report(state);
}
BENCHMARK(BM_EndingThroughAlsaFilePlugin)
    ->ArgName("ending")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
