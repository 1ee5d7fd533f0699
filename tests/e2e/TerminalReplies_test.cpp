// The terminal's answers to the questions asked at start, as a slow or odd line brings them: with
// control bytes inside, split for longer than a key waits. Whatever stands in a reply begun, none
// of it reaches the first prompt as a key; the keys typed after it do.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

using namespace std::chrono_literals;

// One write of the terminal's, and how long it waits before the next.
struct TimedWrite {
  std::string bytes;
  std::chrono::milliseconds pauseAfter;
};

struct SplitReplyCase {
  const char* name;
  std::vector<TimedWrite> writes;
  PtyCursorShape shapeBack;
  bool blinksBack;
};

void PrintTo(const SplitReplyCase& c, std::ostream* out) { *out << c.name; }

class StartReplies : public testing::TestWithParam<SplitReplyCase> {};

// The terminal answers nothing by itself: the test is the terminal, and answers once the
// questions have been written, while the run waits for them.
TEST_P(StartReplies, AreNeverKeys) {
  const SplitReplyCase& c = GetParam();
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path(), .answers = PtyAnswers::kNothing});
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Output().find("\x1b[c") != std::string::npos;
  })) << "the questions were never asked";
  for (const TimedWrite& write : c.writes) {
    session.Send(write.bytes);
    std::this_thread::sleep_for(write.pauseAfter);
  }
  session.Send("\x1b[?64;1c");
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  // The first key typed is the fill's candidate: nothing of the reply came before it.
  session.Send("#");
  ASSERT_TRUE(session.WaitForText(4, 34, "#   Correct? (Y/N) ")) << session.Screen().Row(4);
  // ESC is a No there, and then the fill question's abort.
  session.Send("\x1b");
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().CursorShape(), c.shapeBack);
  EXPECT_EQ(session.Screen().CursorBlinks(), c.blinksBack);
}

const SplitReplyCase kSplitReplies[] = {
    // A CR inside would have been ENTER: the characters as entered.
    {"ControlByteInside", {{"\x1bP1$r\rq\x1b\\", 0ms}}, PtyCursorShape::kBlock, true},
    // The 2 would have been the fill's candidate, the rest the answer to "Correct?".
    {"SplitForLongerThanAKeyWaits",
     {{"\x1bP1$r", 700ms}, {"2 q\x1b\\", 0ms}},
     PtyCursorShape::kBlock,
     false},
    {"ColourSplitRightAfterItsOpening",
     {{"\x1b]", 700ms}, {"12;rgb:0000/ffff/0000\x07", 0ms}},
     PtyCursorShape::kBlock,
     true},
    {"DeviceAttributesSplitBeforeItsEnd",
     {{"\x1b[?62;1", 700ms}, {"c", 0ms}},
     PtyCursorShape::kBlock,
     true},
};
INSTANTIATE_TEST_SUITE_P(Terminals, StartReplies, testing::ValuesIn(kSplitReplies),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane::support
