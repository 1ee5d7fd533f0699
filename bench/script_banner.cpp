// The scripting mode as a whole process: `orivane -s N TEXT > file` for a 900-character text at
// scale 1 and scale 3, side by side in one run with `cat` of a file holding the same bytes into a
// file (the floor for writing that output) and with a C++ program that only starts and exits.
// Each is started with posix_spawn and timed to its reaping; the figures are medians of many runs,
// interleaved so drift in the machine hits all alike. Peak memory is each child's ru_maxrss, as
// wait4 reports it, from a run started by the small peak_memory program (ru_maxrss also counts
// the memory of the starting process up to the exec, which for this benchmark is several MiB).
// The goal is orivane within 2x of cat at both scales.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using orivane::support::TemporaryDirectory;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 41;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts argv with its standard output into `output` (created or emptied), waits for it; the
// milliseconds from the start to the reaping.
double Spawn(const std::vector<std::string>& args, const std::string& output) {
  std::vector<char*> argv;
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  return elapsed.count();
}

// The peak resident memory of argv in KiB, measured by peak_memory.
double PeakMemoryKb(const std::vector<std::string>& args, const std::string& output,
                    const std::string& report) {
  std::vector<std::string> measured{PEAK_MEMORY_BINARY, output};
  measured.insert(measured.end(), args.begin(), args.end());
  Spawn(measured, report);
  return std::atof(Contents(report).c_str());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string BenchText() {
  std::string text(900, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(33 + i % 94);
  return text;
}

void Script900CharactersVsCatVsEmptyMain(benchmark::State& state) {
  const TemporaryDirectory dir;
  const std::string text = BenchText();
  struct Contender {
    const char* name;
    std::vector<std::string> args;
    std::vector<double> ms;
  };
  std::vector<Contender> contenders;
  for (const char* scale : {"1", "3"}) {
    const std::string reference = dir / (std::string("scale") + scale + ".ban").c_str();
    Spawn({ORIVANE_BINARY, "-s", scale, "--", text}, reference);
    if (fs::file_size(reference) == 0) std::abort();
    contenders.push_back({scale[0] == '1' ? "orivane_s1" : "orivane_s3",
                          {ORIVANE_BINARY, "-s", scale, "--", text},
                          {}});
    contenders.push_back({scale[0] == '1' ? "cat_s1" : "cat_s3", {"cat", reference}, {}});
  }
  contenders.push_back({"empty_main", {EMPTY_MAIN_BINARY}, {}});
  const std::string output = dir / "out";

  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      for (Contender& contender : contenders) {
        contender.ms.push_back(Spawn(contender.args, output));
      }
    }
  }
  // Each scale's output is what cat copied: the same bytes, so the same work at the far end.
  for (const char* scale : {"1", "3"}) {
    Spawn({ORIVANE_BINARY, "-s", scale, "--", text}, output);
    if (Contents(output) != Contents(dir / (std::string("scale") + scale + ".ban").c_str())) {
      state.SkipWithError("orivane wrote different bytes from one run to the next");
      return;
    }
  }
  for (const Contender& contender : contenders) {
    state.counters[std::string(contender.name) + "_ms"] = Median(contender.ms);
    state.counters[std::string(contender.name) + "_maxrss_kb"] =
        PeakMemoryKb(contender.args, output, dir / "peak");
  }
  state.counters["ratio_s1"] = Median(contenders[0].ms) / Median(contenders[1].ms);
  state.counters["ratio_s3"] = Median(contenders[2].ms) / Median(contenders[3].ms);
  state.counters["bytes_s1"] = static_cast<double>(fs::file_size(dir / "scale1.ban"));
  state.counters["bytes_s3"] = static_cast<double>(fs::file_size(dir / "scale3.ban"));
}
BENCHMARK(Script900CharactersVsCatVsEmptyMain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
