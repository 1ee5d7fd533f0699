#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "errors/RunError.h"
#include "support/HeadlessConsole.h"
#include "support/RecordingSink.h"

namespace orivane {
namespace {

using namespace std::chrono_literals;

TEST(EndRun, GivesBackTheStartUpCursorAndLeavesTheScreen) {
  support::HeadlessConsole headless(CursorState{1, 1, CursorShape{6, 7}, true});
  Console& console = *headless.console;
  int closes = 0;
  console.SetFileCloser([&] { ++closes; });
  console.SetColors(15, 4, 0);
  console.MoveCursor(16, 1);
  console.SetCursorVisible(1);
  console.SetCursorShape(11, 12);
  console.MoveCursor(12, 1);
  console.WriteText("Finished! ");
  console.MoveCursor(16, 1);
  try {
    console.EndRun();
    FAIL() << "EndRun returned";
  } catch (const EndOfRun& end) {
    EXPECT_EQ(end.status, 0);
  }
  const Screen& screen = headless.Screen();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(screen.Shape(), (CursorShape{6, 7}));
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorRow(), 16);
  EXPECT_EQ(headless.Text(12, 1, 10), "Finished! ");
  EXPECT_EQ(screen.At(12, 1).background, 4);
  EXPECT_GE(headless.backend.Presents(), 1);  // the last frame goes out
}

// Remembers row 12 of the last frame shown, for a test on another thread to wait for.
class FrameWatcher : public support::HeadlessBackend {
 public:
  void Present(const Screen& screen) override {
    HeadlessBackend::Present(screen);
    std::lock_guard lock(mutex_);
    row12_ = screen.RowBytes(12);
    shown_.notify_all();
  }
  bool WaitForRow12(BytesView text) {
    std::unique_lock lock(mutex_);
    return shown_.wait_for(lock, 2s, [&] { return row12_.starts_with(text); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable shown_;
  Bytes row12_;
};

struct WaitCase {
  const char* name;
  void (*wait)(Console&);  // waits for the tones before it goes on
};

class WaitForTonesTest : public testing::TestWithParam<WaitCase> {};

// What was written is on the screen while the queued tones sound, not only once they are over:
// the ending's message while its beep and click sound, the hand-off line before the command.
TEST_P(WaitForTonesTest, ShowsTheScreenWhileTheTonesStillSound) {
  FrameWatcher backend;
  auto sink = std::make_unique<support::RecordingSink>();
  support::RecordingSink* tones = sink.get();
  tones->Hold();
  Console console(backend, std::move(sink));
  console.MoveCursor(12, 1);
  console.Beep();
  console.WriteText(" Operator Aborted! ");
  console.PlayTone(4000, 1);
  auto waited = std::async(std::launch::async, [&console] {
    try {
      GetParam().wait(console);
    } catch (const EndOfRun&) {
    }
  });
  // Not ASSERT: the tones must be let go before the wait above can end.
  EXPECT_TRUE(tones->WaitUntilBlocked());
  EXPECT_TRUE(backend.WaitForRow12(" Operator Aborted! "));
  EXPECT_EQ(waited.wait_for(0s), std::future_status::timeout) << "the tones are waited for";
  tones->Release(-1);
  waited.get();
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitForTonesTest,
                         testing::Values(WaitCase{"EndRun", [](Console& c) { c.EndRun(); }},
                                         WaitCase{"RunExternal",
                                                  [](Console& c) {
                                                    c.RunExternal([](const CommandStart&) {
                                                      return pid_t{-1};
                                                    });
                                                  }}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
