#include "terminal/TerminalBackend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/EndOfRun.h"

namespace orivane {
namespace {

// The run's backend over one end of a socket pair, the test holding the other: a stand-in for a
// terminal whose poll and read the test controls (a socket whose peer has stopped writing is
// readable, reads as 0 bytes, and reports no hang-up; one whose peer has closed reports it).
class BackendOverSocket : public testing::Test {
 protected:
  BackendOverSocket() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) fds_[0] = fds_[1] = -1;
    // Reads never wait, as on the terminal in raw mode.
    if (fds_[0] >= 0) ::fcntl(fds_[0], F_SETFL, ::fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
    terminal_.emplace(fds_[0], fds_[0]);
    backend_.emplace(*terminal_, painter_, decoder_, session_);
  }
  ~BackendOverSocket() override {
    backend_.reset();
    terminal_.reset();
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }

  // The key wait, once; the signal of the ending it took the input for, 0 for none.
  int WaitOnce() {
    try {
      backend_->WaitForInput(keyboard_);
    } catch (const EndOfRun& end) {
      return end.signal;
    }
    return 0;
  }

  int fds_[2] = {-1, -1};
  Painter painter_{TerminalTraits{}, CursorShape{6, 7}};
  KeyDecoder decoder_;
  TerminalSession session_;
  std::optional<Terminal> terminal_;
  std::optional<TerminalBackend> backend_;
  Keyboard keyboard_;
};

// Poll said there was input and the read found none, yet the terminal is there: the input was
// taken meanwhile (a Ctrl+Z in the normal mode flushes it, a shell reads it while the run is
// stopped). That is no hang-up; it ended runs in a storm of Ctrl+Z with keys typed ahead.
TEST_F(BackendOverSocket, ReadableWithNothingToReadIsNoHangUpWhileTheTerminalIsThere) {
  ASSERT_GE(fds_[1], 0);
  ASSERT_EQ(::shutdown(fds_[1], SHUT_WR), 0);
  EXPECT_EQ(WaitOnce(), 0);
  EXPECT_FALSE(keyboard_.HasKeys());
}

TEST_F(BackendOverSocket, ATerminalThatHasGoneIsAHangUp) {
  ASSERT_GE(fds_[1], 0);
  ::close(fds_[1]);
  fds_[1] = -1;
  EXPECT_EQ(WaitOnce(), SIGHUP);
}

TEST_F(BackendOverSocket, KeysArriveAsKeys) {
  ASSERT_GE(fds_[1], 0);
  ASSERT_EQ(::write(fds_[1], "ab", 2), 2);
  EXPECT_EQ(WaitOnce(), 0);
  EXPECT_EQ(keyboard_.PollKey(), "a");
  EXPECT_EQ(keyboard_.PollKey(), "b");
}

// The question at start: what the terminal answers goes to the reply handler, the keys typed
// with it to the keyboard, and the device attributes' answer ends the wait there and then.
TEST_F(BackendOverSocket, AskingEndsWithTheAttributesAndKeepsTheKeys) {
  ASSERT_GE(fds_[1], 0);
  std::vector<TerminalReply> replies;
  backend_->SetReplyHandler([&replies](const TerminalReply& reply) { replies.push_back(reply); });
  const std::string answers = "a\x1bP1$r4 q\x1b\\b\x1b[?64;1cc";
  ASSERT_EQ(::write(fds_[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
  const auto start = std::chrono::steady_clock::now();
  backend_->Ask(keyboard_, "\x1b[c", std::chrono::minutes(1));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
      << "waited on after the answer";
  char asked[16] = {};
  EXPECT_EQ(::read(fds_[1], asked, sizeof asked), 3);
  EXPECT_EQ(std::string(asked), "\x1b[c");
  EXPECT_EQ(replies, (std::vector<TerminalReply>{{TerminalReply::kControlString, "1$r4 q"},
                                                 {TerminalReply::kDeviceAttributes, "?64;1"}}));
  for (const char* key : {"a", "b", "c"}) EXPECT_EQ(keyboard_.PollKey(), key);
}

// A terminal that answers nothing is waited for until the limit; a key typed meanwhile is kept.
TEST_F(BackendOverSocket, AskingATerminalThatAnswersNothingEndsAtTheLimit) {
  ASSERT_GE(fds_[1], 0);
  ASSERT_EQ(::write(fds_[1], "x", 1), 1);
  backend_->Ask(keyboard_, "\x1b[c", std::chrono::milliseconds(20));
  EXPECT_EQ(keyboard_.PollKey(), "x");
  EXPECT_FALSE(keyboard_.HasKeys());
}

}  // namespace
}  // namespace orivane
