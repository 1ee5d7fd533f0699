// The scripting mode as a whole process, side by side with `cat` of the same bytes to the same
// place, and its start beside programs that only start and exit:
//
// - 900 characters at scale 1 and 3, formats ban and text, fill '#', into a pipe (this process
//   reads it, as it reads cat's): goal at most 1.25 times cat;
// - 32767 characters at scale 3, ban and text, to /dev/null, into a pipe and into a file on the
//   file system of cat's input (`cat > FILE`): goal at most 1.15 times cat;
// - `orivane --version` beside an empty program that links only the C library and one that links
//   libstdc++: goal at most 0.3 ms more than the latter;
// - the peak memory of the long runs beside the short ones: flat in the text's length.
//
// Each program is started with posix_spawn and timed to its reaping; every figure is the median of
// many runs, interleaved so that drift in the machine hits all alike. cat's input is the output
// orivane wrote, and every destination's bytes are checked to be the same. Peak memory is each
// child's ru_maxrss from a run started by the small peak_memory program (ru_maxrss also counts
// the memory of the starting process up to the exec, which for this benchmark is several MiB).
// ORIVANE_UNDER_TEST names another build of the program to measure instead, for a figure before a
// change.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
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

constexpr int kRuns = 31;
constexpr int kStartRuns = 201;

enum class Destination { kFile, kPipe, kDevNull };

std::string Orivane() {
  const char* other = std::getenv("ORIVANE_UNDER_TEST");
  return other != nullptr && *other != '\0' ? other : ORIVANE_BINARY;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the pipe to its end, as a consumer of the banner would; what it read when `kept` is given.
void Drain(int fd, std::string* kept) {
  static std::vector<char> buffer(1 << 20);
  while (true) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (kept != nullptr) kept->append(buffer.data(), static_cast<std::size_t>(got));
  }
}

// Starts argv with its standard output to `where` (for a file: `output`, created or emptied as
// the shell's > does), waits for it; the milliseconds from the start to the reaping. With `kept`,
// what went into a pipe.
double Spawn(const std::vector<std::string>& args, Destination where, const std::string& output,
             std::string* kept = nullptr) {
  std::vector<char*> argv;
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int pipeFds[2] = {-1, -1};
  switch (where) {
    case Destination::kFile:
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
      break;
    case Destination::kDevNull:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      break;
    case Destination::kPipe:
      if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
      break;
  }
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  if (where == Destination::kPipe) {
    ::close(pipeFds[1]);
    Drain(pipeFds[0], kept);
    ::close(pipeFds[0]);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  return elapsed.count();
}

// The peak resident memory of argv in KiB, measured by peak_memory.
double PeakMemoryKb(const std::vector<std::string>& args, const fs::path& dir) {
  std::vector<std::string> measured{PEAK_MEMORY_BINARY, "/dev/null"};
  measured.insert(measured.end(), args.begin(), args.end());
  const std::string report = dir / "peak";
  Spawn(measured, Destination::kFile, report);
  return std::atof(Contents(report).c_str());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Printable ASCII, 94 distinct characters over and over.
std::string BenchText(std::size_t length) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(33 + i % 94);
  return text;
}

const char* DestinationName(Destination where) {
  switch (where) {
    case Destination::kFile:
      return "file";
    case Destination::kPipe:
      return "pipe";
    case Destination::kDevNull:
      return "null";
  }
  return "";
}

// One banner against cat of its bytes, to one destination.
struct Pair {
  std::string name;
  std::vector<std::string> orivane;
  std::vector<std::string> cat;
  Destination where;
  std::vector<double> orivaneMs;
  std::vector<double> catMs;
};

// The banner of a text of `length` characters at `scale` in `format`, fill '#', with cat of the
// same bytes (kept in `dir`), for each destination.
void AddPairs(std::vector<Pair>& pairs, const fs::path& dir, std::size_t length, const char* scale,
              const char* format, const std::vector<Destination>& destinations) {
  const std::string name = std::to_string(length) + "_s" + scale + "_" + format;
  const std::vector<std::string> orivane{
      Orivane(), "-f", "#", "-s", scale, "--format", format, "--", BenchText(length)};
  const std::string reference = dir / (name + ".out");
  Spawn(orivane, Destination::kFile, reference);
  if (fs::file_size(reference) == 0) std::abort();
  for (const Destination where : destinations) {
    pairs.push_back(
        {name + "_" + DestinationName(where), orivane, {"cat", reference}, where, {}, {}});
  }
}

// Runs the pairs interleaved, checks that each destination got cat's bytes, and reports each
// pair's medians, their ratio and the bytes.
void RunPairs(benchmark::State& state, std::vector<Pair>& pairs, const fs::path& dir) {
  const std::string output = dir / "out";
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      for (Pair& pair : pairs) {
        pair.orivaneMs.push_back(Spawn(pair.orivane, pair.where, output));
        pair.catMs.push_back(Spawn(pair.cat, pair.where, output));
      }
    }
  }
  for (const Pair& pair : pairs) {
    const std::string expected = Contents(pair.cat.back());
    std::string got;
    if (pair.where == Destination::kPipe) {
      Spawn(pair.orivane, Destination::kPipe, output, &got);
    } else {
      Spawn(pair.orivane, Destination::kFile, output);
      got = Contents(output);
    }
    if (got != expected) {
      state.SkipWithError(("orivane wrote other bytes than before for " + pair.name).c_str());
      return;
    }
    const double orivaneMs = Median(pair.orivaneMs);
    const double catMs = Median(pair.catMs);
    state.counters[pair.name + "_orivane_ms"] = orivaneMs;
    state.counters[pair.name + "_cat_ms"] = catMs;
    state.counters[pair.name + "_ratio"] = orivaneMs / catMs;
    state.counters[pair.name + "_bytes"] = static_cast<double>(expected.size());
  }
}

void Script900CharactersVsCatThroughAPipe(benchmark::State& state) {
  const TemporaryDirectory dir;
  std::vector<Pair> pairs;
  for (const char* scale : {"1", "3"}) {
    for (const char* format : {"ban", "text"}) {
      AddPairs(pairs, dir.Path(), 900, scale, format, {Destination::kPipe});
    }
  }
  RunPairs(state, pairs, dir.Path());
}
BENCHMARK(Script900CharactersVsCatThroughAPipe)->Unit(benchmark::kMillisecond)->Iterations(1);

void Script32767CharactersVsCat(benchmark::State& state) {
  const TemporaryDirectory dir;
  std::vector<Pair> pairs;
  for (const char* format : {"ban", "text"}) {
    AddPairs(pairs, dir.Path(), 32767, "3", format,
             {Destination::kDevNull, Destination::kPipe, Destination::kFile});
  }
  RunPairs(state, pairs, dir.Path());
}
BENCHMARK(Script32767CharactersVsCat)->Unit(benchmark::kMillisecond)->Iterations(1);

// --version against the floors of starting a process: C alone, and libstdc++ linked.
void VersionVsEmptyPrograms(benchmark::State& state) {
  const TemporaryDirectory dir;
  struct Contender {
    const char* name;
    std::vector<std::string> args;
    std::vector<double> ms;
  };
  std::vector<Contender> contenders{
      {"orivane_version", {Orivane(), "--version"}, {}},
      {"empty_c", {EMPTY_MAIN_BINARY}, {}},
      {"empty_cxx", {EMPTY_CXX_MAIN_BINARY}, {}},
      {"orivane_one_character", {Orivane(), "-f", "#", "--format", "ban", "--", "A"}, {}}};
  const std::string output = dir.Path() / "out";
  for (auto _ : state) {
    for (int run = 0; run < kStartRuns; ++run) {
      for (Contender& contender : contenders) {
        contender.ms.push_back(Spawn(contender.args, Destination::kPipe, output));
      }
    }
  }
  for (const Contender& contender : contenders) {
    state.counters[std::string(contender.name) + "_ms"] = Median(contender.ms);
  }
  state.counters["version_over_empty_cxx_ms"] = Median(contenders[0].ms) - Median(contenders[2].ms);
}
BENCHMARK(VersionVsEmptyPrograms)->Unit(benchmark::kMillisecond)->Iterations(1);

// Peak memory of a short and the longest text, each format: flat when the two are alike.
void PeakMemoryByLength(benchmark::State& state) {
  const TemporaryDirectory dir;
  for (auto _ : state) {
    for (const char* format : {"ban", "text"}) {
      for (const std::size_t length : {std::size_t{900}, std::size_t{32767}}) {
        state.counters[std::to_string(length) + "_s3_" + format + "_maxrss_kb"] = PeakMemoryKb(
            {Orivane(), "-f", "#", "-s", "3", "--format", format, "--", BenchText(length)},
            dir.Path());
      }
    }
    state.counters["empty_cxx_maxrss_kb"] = PeakMemoryKb({EMPTY_CXX_MAIN_BINARY}, dir.Path());
  }
}
BENCHMARK(PeakMemoryByLength)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
