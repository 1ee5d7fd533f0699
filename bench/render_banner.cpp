// RenderBanner of the longest text at scale 3 into a real file, against a bare loop making exactly
// the same write(2) calls and nothing else. The ratio is what Orivane adds on top of the system
// calls; the goal is at most 1.10.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "banner/GlyphSource.h"
#include "banner/RenderBanner.h"
#include "console/Console.h"
#include "engine/Font.h"
#include "run/Run.h"
#include "support/TemporaryDirectory.h"

namespace {

using namespace orivane;
using orivane::support::TemporaryDirectory;
using Clock = std::chrono::steady_clock;

class NullBackend : public ConsoleBackend {
 public:
  void PumpInput(Keyboard&) override {}
  void WaitForInput(Keyboard&) override {}
  void Present(const Screen&) override {}
};

constexpr int kScale = 3;
constexpr char kFill = '#';

Bytes BenchText() {
  Bytes text(kMaxTextLength, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(32 + i % 95);
  return text;
}

// The same lines as RenderBanner at scale 3 (no margin, so no margin write), straight from the
// table with shifts and masks.
void BareLoop(int fd, const Bytes& text) {
  const FontBytes& font = FontTable();
  const std::string cell(3 * kScale, kFill);
  const std::string blank(3 * kScale, ' ');
  for (const char character : text) {
    const std::uint8_t* rows = &font[static_cast<std::uint8_t>(character) * 8u];
    for (int k = 0; k < 8; ++k) {
      const unsigned mask = 0x80u >> k;
      for (int copy = 0; copy < kScale; ++copy) {
        for (int j = 7; j >= 0; --j) {
          const std::string& piece = (rows[j] & mask) ? cell : blank;
          benchmark::DoNotOptimize(::write(fd, piece.data(), piece.size()));
        }
        benchmark::DoNotOptimize(::write(fd, "\r\n", 2));
      }
    }
    benchmark::DoNotOptimize(::write(fd, "\r\n", 2));
  }
}

double TimeBareLoop(const Bytes& text) {
  const int fd = ::open("BARE.BAN", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) std::abort();
  const auto start = Clock::now();
  BareLoop(fd, text);
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  ::close(fd);
  return elapsed.count();
}

double TimeRenderBanner(Run& run) {
  run.bannerFile.OpenBannerFile(run.settings.fileName);
  run.console.MoveCursor(9, 2);
  const auto start = Clock::now();
  RenderBanner(run);
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  run.bannerFile.CloseBannerFile();
  return elapsed.count();
}

Bytes Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both loops run in every iteration, one after the other, so drift in the machine hits both alike.
// The reported time is RenderBanner's; the counters give both and their ratio.
void RenderBanner32767AtScale3VsBareLoop(benchmark::State& state) {
  // The banner file is created in the current directory: the benchmark gets one of its own.
  const TemporaryDirectory directory(TemporaryDirectory::kMoveIn);
  NullBackend backend;
  Console console(backend, std::make_unique<SilentSink>());
  Run run(console);
  run.settings = {Bytes(1, kFill), kScale, "BENCH.BAN", "PRINT BENCH.BAN"};
  run.bannerText = BenchText();
  SelectFont(run);

  double bareTotal = 0;
  double orivaneTotal = 0;
  bool compared = false;
  for (auto _ : state) {
    const double bare = TimeBareLoop(run.bannerText);
    const double orivane = TimeRenderBanner(run);
    if (!compared) {
      compared = true;
      if (Contents("BARE.BAN") != Contents("BENCH.BAN")) {
        state.SkipWithError("the bare loop wrote a different file");
        break;
      }
    }
    state.SetIterationTime(orivane);
    bareTotal += bare;
    orivaneTotal += orivane;
  }
  const auto iterations = static_cast<double>(state.iterations());
  if (iterations == 0) return;
  state.counters["bare_ms"] = 1000 * bareTotal / iterations;
  state.counters["orivane_ms"] = 1000 * orivaneTotal / iterations;
  state.counters["ratio"] = orivaneTotal / bareTotal;
  state.counters["writes"] = static_cast<double>(kMaxTextLength) * (8 * kScale * 9 + 1);
}
BENCHMARK(RenderBanner32767AtScale3VsBareLoop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
