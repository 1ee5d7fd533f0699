#include "terminal/TerminalBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace orivane
