// Pictures as a whole process: `orivane -s 3 -o b.pdf TEXT` for texts of 900, 8000 and 32767
// characters, glyph by glyph (as entered) and solid, each started with posix_spawn and timed to
// its reaping. The counters give the PDF's size and the time per character, which should stay
// flat from 900 to 32767 characters (linear in the text). The goals: 900 characters under 50 ms,
// 32767 under 2 s with a PDF under 20 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Letters of every kind, as a text of that length would have them.
std::string BenchText(std::size_t length) {
  const std::string letters = "The quick brown fox jumps over the lazy dog, 0123456789! ";
  std::string text;
  while (text.size() < length) text += letters;
  text.resize(length);
  return text;
}

double SpawnSeconds(const std::vector<std::string>& args) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Picture(benchmark::State& state, bool solid) {
  ::setenv("PAPERSIZE", "a4", 1);
  const auto length = static_cast<std::size_t>(state.range(0));
  orivane::support::TemporaryDirectory dir;
  const std::string pdf = (dir.Path() / "b.pdf").string();
  std::vector<std::string> args{ORIVANE_BINARY, "-s", "3", "-o", pdf, BenchText(length)};
  if (solid) args.insert(args.begin() + 1, "--solid");
  for (auto _ : state) state.SetIterationTime(SpawnSeconds(args));
  const auto bytes = static_cast<double>(std::filesystem::file_size(pdf));
  state.counters["pdf_MB"] = bytes / 1e6;
  // Seconds a character, shown with its prefix (us).
  state.counters["per_char"] = benchmark::Counter(
      static_cast<double>(length),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void GlyphByGlyph(benchmark::State& state) { Picture(state, false); }
void Solid(benchmark::State& state) { Picture(state, true); }

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(900)->Arg(8000)->Arg(32767)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark->MinTime(1);
}

BENCHMARK(GlyphByGlyph)->Apply(Sizes);
BENCHMARK(Solid)->Apply(Sizes);

}  // namespace
