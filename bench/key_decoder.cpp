// What the key decoder costs on what a terminal might send without end: an escape sequence whose
// parameters never stop (ESC [ then digits), and a reply string that never ends, in reads of
// 4096 bytes as the key wait takes them. Both are to grow linearly with their length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "terminal/KeyDecoder.h"

namespace {

using orivane::KeyDecoder;

void Feed(benchmark::State& state, const std::string& opening, char filler) {
  const std::string read(4096, filler);
  const auto reads = static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / read.size();
  std::size_t keys = 0;
  for (auto _ : state) {
    KeyDecoder decoder;
    KeyDecoder::Clock::time_point now{};
    keys += decoder.Feed(opening, now).size();
    for (std::size_t i = 0; i < reads; ++i) {
      now += std::chrono::milliseconds(1);
      keys += decoder.Feed(read, now).size();
    }
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reads * read.size()));
  state.counters["keys"] = static_cast<double>(keys) / static_cast<double>(state.iterations());
}

void BM_EndlessCsiDigits(benchmark::State& state) { Feed(state, "\x1b[", '1'); }
void BM_EndlessControlString(benchmark::State& state) { Feed(state, "\x1bP", 'a'); }

BENCHMARK(BM_EndlessCsiDigits)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndlessControlString)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
