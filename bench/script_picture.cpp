// Pictures as a whole process, each job of the table pictures are measured by: `orivane -s 3`
// with a text of 900, 2000 or 32767 characters to a PDF (paged on A4, or a strip), an SVG, or a
// PNG at 96 dpi glyph by glyph or solid. Each run is started with posix_spawn and timed to its
// reaping (manual time: the median of the repetitions is the figure); the counters give the
// file's size and the run's peak resident memory, from a small parent (peak_memory) so that the
// figure is the program's own. The goals: 900 characters to PDF in 20 ms and 12 MB; 32767 to a
// paged PDF in 0.25 s, to a strip in 0.12 s, to SVG in 0.2 s, each in 20 MB; 900 to PNG in
// 0.25 s, 2000 in 0.6 s (solid 0.3 s).
//
// PngAgainstZlib sets a PNG's time beside what zlib alone needs to compress the same picture's
// rows (the PNG's own, inflated back from it) at the same level: the ratio should stay at 2 or
// under, the drawing costing no more than the compression. ORIVANE_BENCH_BINARY=PATH measures
// another build of the program instead of this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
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

// Runs `args` with descriptor `fd` opened on `path` (with `flags`) and waits for it, which must
// exit 0; its seconds from start to reaping.
double RunWaiting(const std::vector<std::string>& args, int fd, const char* path, int flags) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, fd, path, flags, 0644);
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::abort();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return seconds;
}

// Runs `args` with standard input from /dev/null; its seconds from start to reaping.
double SpawnSeconds(const std::vector<std::string>& args) {
  return RunWaiting(args, 0, "/dev/null", O_RDONLY);
}

// The peak resident memory of one run of `args`, in KiB.
double PeakKiB(const std::vector<std::string>& args, const std::string& scratch) {
  std::vector<std::string> measured{PEAK_MEMORY_BINARY, scratch};
  measured.insert(measured.end(), args.begin(), args.end());
  const std::string report = scratch + ".peak";
  RunWaiting(measured, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
  return std::strtod(orivane::support::ReadFile(report).c_str(), nullptr);
}

struct Job {
  std::size_t characters;
  std::vector<std::string> options;
  const char* file;
};

// The program measured: this build's, or another (an earlier build, to set the two side by
// side in one run) that ORIVANE_BENCH_BINARY names.
std::string Measured() {
  const char* other = std::getenv("ORIVANE_BENCH_BINARY");
  return other != nullptr && *other != '\0' ? other : ORIVANE_BINARY;
}

std::vector<std::string> JobArgs(const Job& job, const std::string& out) {
  std::vector<std::string> args{Measured(), "-s", "3"};
  args.insert(args.end(), job.options.begin(), job.options.end());
  args.insert(args.end(), {"-o", out, BenchText(job.characters)});
  return args;
}

void Picture(benchmark::State& state, const Job& job) {
  ::setenv("PAPERSIZE", "a4", 1);
  orivane::support::TemporaryDirectory dir;
  const std::string out = (dir.Path() / job.file).string();
  const std::vector<std::string> args = JobArgs(job, out);
  for (auto _ : state) state.SetIterationTime(SpawnSeconds(args));
  state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e3;
  state.counters["peak_MB"] = PeakKiB(args, (dir.Path() / "stdout").string()) / 1024;
}

// The PNG's rows as zlib gave them to libpng to compress: its IDAT chunks inflated.
std::string RowsOf(const std::string& png) {
  std::string compressed;
  std::size_t width = 0;
  std::size_t height = 0;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
    const std::size_t length = (std::size_t{byte(at)} << 24) | (std::size_t{byte(at + 1)} << 16) |
                               (std::size_t{byte(at + 2)} << 8) | byte(at + 3);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") {
      width = (std::size_t{byte(at + 8)} << 24) | (std::size_t{byte(at + 9)} << 16) |
              (std::size_t{byte(at + 10)} << 8) | byte(at + 11);
      height = (std::size_t{byte(at + 12)} << 24) | (std::size_t{byte(at + 13)} << 16) |
               (std::size_t{byte(at + 14)} << 8) | byte(at + 15);
    }
    if (type == "IDAT") compressed += png.substr(at + 8, length);
    at += 12 + length;
  }
  // One bit a pixel, and each row's filter byte.
  std::string rows(height * ((width + 7) / 8 + 1), '\0');
  uLongf size = rows.size();
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                 reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK) {
    std::abort();
  }
  rows.resize(size);
  return rows;
}

void PngAgainstZlib(benchmark::State& state, bool solid) {
  ::setenv("PAPERSIZE", "a4", 1);
  orivane::support::TemporaryDirectory dir;
  const std::string out = (dir.Path() / "b.png").string();
  const Job job{static_cast<std::size_t>(state.range(0)),
                solid ? std::vector<std::string>{"--solid"} : std::vector<std::string>{}, "b.png"};
  const std::vector<std::string> args = JobArgs(job, out);
  std::vector<double> png;
  std::vector<double> zlib;
  for (auto _ : state) {
    png.push_back(SpawnSeconds(args));
    const std::string rows = RowsOf(orivane::support::ReadFile(out));
    std::vector<Bytef> packed(compressBound(rows.size()));
    uLongf size = packed.size();
    const auto start = Clock::now();
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size(),
              Z_DEFAULT_COMPRESSION);
    zlib.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    state.SetIterationTime(png.back());
  }
  std::sort(png.begin(), png.end());
  std::sort(zlib.begin(), zlib.end());
  state.counters["zlib_ms"] = zlib[zlib.size() / 2] * 1e3;
  state.counters["png_over_zlib"] = png[png.size() / 2] / zlib[zlib.size() / 2];
}

void Repeated(benchmark::internal::Benchmark* benchmark) {
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(1);
}

BENCHMARK_CAPTURE(Picture, Pdf900, Job{900, {}, "b.pdf"})->Apply(Repeated);
BENCHMARK_CAPTURE(Picture, Pdf32767, Job{32767, {}, "b.pdf"})->Apply(Repeated);
BENCHMARK_CAPTURE(Picture, PdfStrip32767, Job{32767, {"--paper=strip"}, "b.pdf"})->Apply(Repeated);
BENCHMARK_CAPTURE(Picture, Svg32767, Job{32767, {}, "b.svg"})->Apply(Repeated);
BENCHMARK_CAPTURE(Picture, Png900, Job{900, {}, "b.png"})->Apply(Repeated);
BENCHMARK_CAPTURE(Picture, Png2000, Job{2000, {}, "b.png"})->Apply(Repeated);
BENCHMARK_CAPTURE(Picture, PngSolid2000, Job{2000, {"--solid"}, "b.png"})->Apply(Repeated);
BENCHMARK_CAPTURE(PngAgainstZlib, GlyphByGlyph, false)->Arg(900)->Arg(2000)->Apply(Repeated);
BENCHMARK_CAPTURE(PngAgainstZlib, Solid, true)->Arg(2000)->Apply(Repeated);

}  // namespace
