// Letters from the system's bitmap fonts, beside our own:
//
// - reading the 8x8 console fonts a letter our font lacks is looked for in, each once, as a run
//   does (gzip'd, through zlib loaded at the first): goal at most 2 ms for them all, the first
//   read, zlib's loading included;
// - 900 characters of Cyrillic text at scale 3 (fill '#', text into a pipe) beside 900 of ASCII,
//   as whole runs of the program: goal at most 1.5 times the ASCII run;
// - the same beside the same text's ASCII transliteration read from GNU Unifont with --font.
//
// Whole runs are timed from posix_spawn to the reaping, interleaved, each figure the median of
// many runs. ORIVANE_UNDER_TEST names another build of the program to measure instead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fonts/FontFile.h"
#include "fonts/FontPlaces.h"
#include "utf8/Utf8.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 41;

std::string Orivane() {
  const char* other = std::getenv("ORIVANE_UNDER_TEST");
  return other != nullptr && *other != '\0' ? other : ORIVANE_BINARY;
}

// The milliseconds of one run of argv, its standard output read to its end through a pipe.
double Spawn(const std::vector<std::string>& args) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  ::close(fds[1]);
  static std::vector<char> buffer(1 << 20);
  while (::read(fds[0], buffer.data(), buffer.size()) > 0) {
  }
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// `length` letters cycling through `letters`.
std::string Cycled(const std::u32string& letters, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += orivane::EncodeUtf8(letters[i % letters.size()]);
  return text;
}

void ReadingThe8x8Fonts(benchmark::State& state) {
  std::vector<std::string> paths;
  for (const char* name : orivane::FallbackFontNames()) {
    if (std::string path = orivane::ConsoleFontPath(name); !path.empty()) paths.push_back(path);
  }
  if (paths.empty()) {
    state.SkipWithError("no console fonts installed (console-setup-linux)");
    return;
  }
  const auto first = Clock::now();
  for (const std::string& path : paths) {
    if (!orivane::ReadFontFile(path).font) std::abort();
  }
  state.counters["first_all_ms"] =
      std::chrono::duration<double, std::milli>(Clock::now() - first).count();
  for (auto _ : state) {
    for (const std::string& path : paths) benchmark::DoNotOptimize(orivane::ReadFontFile(path));
  }
  state.counters["fonts"] = static_cast<double>(paths.size());
}
BENCHMARK(ReadingThe8x8Fonts)->Unit(benchmark::kMillisecond);

void Script900LettersOfOtherScripts(benchmark::State& state) {
  const std::u32string ascii = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::u32string cyrillic =
      U"\u0410\u0411\u0412\u0413\u0414\u0415\u0416\u0417\u0418\u0419\u041A\u041B\u041C\u041D"
      U"\u041E\u041F\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439\u043A\u043B";
  struct Run {
    std::string name;
    std::vector<std::string> args;
    std::vector<double> ms;
  };
  std::vector<Run> runs = {
      {"ascii", {Orivane(), "-f", "#", "-s", "3", "--", Cycled(ascii, 900)}, {}},
      {"cyrillic", {Orivane(), "-f", "#", "-s", "3", "--", Cycled(cyrillic, 900)}, {}},
  };
  if (std::filesystem::exists(orivane::UnifontFile())) {
    runs.push_back({"unifont_ascii",
                    {Orivane(), "--font=unifont", "-f", "#", "-s", "3", "--", Cycled(ascii, 900)},
                    {}});
  }
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      for (Run& run : runs) run.ms.push_back(Spawn(run.args));
    }
  }
  const double asciiMs = Median(runs[0].ms);
  for (const Run& run : runs) {
    state.counters[run.name + "_ms"] = Median(run.ms);
    state.counters[run.name + "_ratio"] = Median(run.ms) / asciiMs;
  }
}
BENCHMARK(Script900LettersOfOtherScripts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
