// WriteText throughput on the screen model: short prompt-sized texts, and one maximum-length text
// that wraps and scrolls the whole way.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/Console.h"

namespace {

using namespace orivane;

// Every call does nothing, so the timings cover the console and its screen model, with no terminal
// output or key input in them.
class NullBackend : public ConsoleBackend {
 public:
  void PumpInput(Keyboard&) override {}
  void WaitForInput(Keyboard&) override {}
  void Present(const Screen&) override {}
};

void WriteText80(benchmark::State& state) {
  NullBackend backend;
  Console console(backend, std::make_unique<SilentSink>());
  const Bytes text(80, 'x');
  for (auto _ : state) {
    // Puts each pass at the same starting cell; otherwise the text would run on from where the
    // last one ended and begin to scroll.
    console.MoveCursor(9, 1);
    console.WriteText(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 80);
}
BENCHMARK(WriteText80);

void WriteText32767Scrolling(benchmark::State& state) {
  NullBackend backend;
  Console console(backend, std::make_unique<SilentSink>());
  Bytes text(kMaxTextLength, 'x');
  // Cycles through printable ASCII, 32 to 126: index 94 gives 126 and 95 starts again at 32, so no
  // control code gets in.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(32 + i % 95);
  for (auto _ : state) {
    console.MoveCursor(9, 2);
    console.WriteText(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kMaxTextLength));
}
BENCHMARK(WriteText32767Scrolling);

}  // namespace
