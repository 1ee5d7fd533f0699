// What the painter sends, measured in-process against the screen model: the bytes of the frame
// for one echoed key (goal: under 16) and the cost of a full first frame.
#include <benchmark/benchmark.h>

#include "console/Screen.h"
#include "cp437/Cp437Bytes.h"
#include "terminal/Painter.h"

namespace {

using orivane::Bytes;
using orivane::CursorShape;
using orivane::CursorState;
using orivane::Painter;
using orivane::Screen;
using orivane::TerminalTraits;

// The banner text entry as it stands before the first key: summary rows and the cyan line.
void DrawEntryScreen(Screen& screen) {
  screen.ClearScreen();
  screen.SetColors(15, 1, 0);
  screen.WriteBytes(" ORIVANE  v1.2" + Bytes(63, ' '));
  screen.SetColors(7, 0, 0);
  screen.MoveCursor(7, 2);
  screen.WriteBytes("Begin typing your banner (press ENTER at any time to end this program)");
  screen.SetColors(15, 3, 0);
  screen.MoveCursor(9, 1);
  screen.WriteBytes(Bytes(77, ' '));
  screen.MoveCursor(9, 2);
  screen.SetCursorVisible(1);
  screen.SetCursorShape(7, 8);
}

void BM_EchoedKeyFrame(benchmark::State& state) {
  Screen screen(CursorState{1, 1, CursorShape{6, 7}, true});
  Painter painter(TerminalTraits{}, CursorShape{6, 7});
  DrawEntryScreen(screen);
  painter.Frame(screen);
  std::size_t bytes = 0;
  std::size_t keys = 0;
  for (auto _ : state) {
    if (screen.CursorRawColumn() >= 77) {
      state.PauseTiming();
      DrawEntryScreen(screen);
      painter.Frame(screen);
      state.ResumeTiming();
    }
    screen.WriteBytes(Bytes(1, static_cast<char>('a' + keys % 26)));
    const std::string frame = painter.Frame(screen);
    bytes += frame.size();
    ++keys;
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_echoed_key"] = static_cast<double>(bytes) / static_cast<double>(keys);
}
BENCHMARK(BM_EchoedKeyFrame);

void BM_FullFrame(benchmark::State& state) {
  Screen screen(CursorState{1, 1, CursorShape{6, 7}, true});
  Painter painter(TerminalTraits{}, CursorShape{6, 7});
  DrawEntryScreen(screen);
  std::size_t bytes = 0;
  for (auto _ : state) {
    painter.Invalidate();
    const std::string frame = painter.Frame(screen);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_full_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullFrame);

}  // namespace
