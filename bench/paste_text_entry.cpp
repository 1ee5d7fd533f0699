// A 32767-byte text pasted into the text entry of the built program in a pseudo-terminal. The
// echo runs far past row 24, so the screen scrolls hundreds of times; frames are paced, so what
// reaches the terminal must stay under twice the size of the paste (goal: terminal_bytes_per_key
// below 2). The time is from the first pasted byte to the screen showing the whole text taken in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace {

using orivane::support::PtySession;
using orivane::support::TemporaryDirectory;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kPasteBytes = 32767;
// What a terminal hands over per write when it pastes; output is read between writes, as a
// terminal does, so neither side of the pty ever fills.
constexpr std::size_t kChunkBytes = 1024;
// The last row of the echo: the text starts in column 2 of row 9, so after the 1279 bytes that
// fill rows 9-24, every 80 scroll once and the last 48 end in row 24, the cursor in column 49.
constexpr std::size_t kTailBytes = 48;

// Lower-case letters, then a tail of capitals and digits found nowhere else, so the end of the
// paste cannot be mistaken for an earlier frame.
std::string PasteText() {
  std::string text;
  for (std::size_t i = 0; i < kPasteBytes - kTailBytes; ++i)
    text += static_cast<char>('a' + i % 26);
  const std::string tailSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (std::size_t i = 0; i < kTailBytes; ++i) text += tailSet[i % tailSet.size()];
  return text;
}

bool ReachTextEntry(PtySession& session) {
  const struct {
    const char* key;
    int row;
    int column;
    const char* then;  // what the screen shows once the key is taken
  } steps[] = {
      {"#", 4, 34, "#   Correct? (Y/N) "},
      {"y", 5, 3, "Enter the banner scale"},
      {"1", 6, 16, "Enter Filename for Banner File: "},
      {"p", 6, 48, "P       .BAN"},
      {"\r", 7, 2, "Begin typing your banner"},
  };
  if (!session.WaitForText(4, 4, "use the entered characters:")) return false;
  for (const auto& step : steps) {
    session.Send(step.key);
    if (!session.WaitForText(step.row, step.column, step.then)) return false;
  }
  return true;
}

void BM_PasteIntoTextEntry(benchmark::State& state) {
  const std::string paste = PasteText();
  const std::string tail = paste.substr(paste.size() - kTailBytes);
  double terminalBytes = 0;
  for (auto _ : state) {
    TemporaryDirectory dir;
    PtySession session({.workDir = dir.Path()});
    if (!ReachTextEntry(session)) {
      state.SkipWithError("the text entry did not come up");
      break;
    }
    auto& screen = session.Screen();
    const std::size_t before = session.Output().size();

    const auto start = Clock::now();
    for (std::size_t at = 0; at < paste.size(); at += kChunkBytes) {
      session.Send(std::string_view(paste).substr(at, kChunkBytes));
      session.Pump();
    }
    const bool takenIn = session.WaitUntil(
        [&] {
          return screen.CursorRow() == 24 && screen.CursorColumn() == 49 &&
                 screen.Text(24, 1, static_cast<int>(kTailBytes)) == tail;
        },
        std::chrono::seconds(60));
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    if (!takenIn) {
      state.SkipWithError("the pasted text did not all show");
      break;
    }
    state.SetIterationTime(elapsed.count());
    terminalBytes += static_cast<double>(session.Output().size() - before);

    session.Send("\x1b");
    if (!session.WaitForExit()) {
      state.SkipWithError("the program did not end after ESC");
      break;
    }
  }
  const auto iterations = static_cast<double>(state.iterations());
  if (iterations > 0) {
    state.counters["terminal_bytes"] = terminalBytes / iterations;
    state.counters["terminal_bytes_per_key"] = terminalBytes / iterations / kPasteBytes;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPasteBytes));
}

BENCHMARK(BM_PasteIntoTextEntry)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
