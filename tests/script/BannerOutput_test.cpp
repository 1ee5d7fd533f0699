#include "script/BannerOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/BannerTestSupport.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::TemporaryDirectory;

class BannerOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    fd_ = ::open((dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override { ::close(fd_); }
  std::string Contents() const { return support::ReadFile(dir_ / "out"); }

  TemporaryDirectory dir_;
  int fd_ = -1;
};

TEST_F(BannerOutputTest, PiecesWaitInTheQueueUntilItIsFullThenGoOutInOrder) {
  BannerOutput output(fd_, "out", nullptr);
  // Pieces of every length from 1 on, each of its own letter, and an empty one, which is no piece.
  std::vector<std::string> pieces;
  std::string expected;
  for (std::size_t i = 0; i <= BannerOutput::kPiecesPerWrite; ++i) {
    pieces.push_back(std::string(1 + i % 7, static_cast<char>('a' + i % 26)));
    expected += pieces.back();
  }
  output.Put("");
  for (std::size_t i = 0; i < BannerOutput::kPiecesPerWrite; ++i) output.Put(pieces[i]);
  EXPECT_EQ(Contents(), "") << "the queue is just full";
  output.Put(pieces.back());
  EXPECT_EQ(Contents(), expected.substr(0, expected.size() - pieces.back().size()))
      << "the full queue went out when the next piece came";
  EXPECT_TRUE(output.Flush(true));
  EXPECT_EQ(Contents(), expected);
  EXPECT_EQ(output.Written(), expected.size());
}

TEST_F(BannerOutputTest, TheEncoderSeesEveryByteItsHeldCrIncluded) {
  BannerOutput output(fd_, "out", std::make_unique<GlyphTextConverter>(TerminalCharset(), "\r\n"));
  std::string first;
  output.Prepare("\xDB\r", first);
  std::string second;
  output.Prepare("\n", second);
  output.Put(first);
  output.Put(second);
  EXPECT_TRUE(output.Flush(true));
  EXPECT_EQ(Contents(), "\xE2\x96\x88\r\n");
}

TEST_F(BannerOutputTest, WithoutAnEncoderPreparingKeepsTheBytesAppended) {
  BannerOutput output(fd_, "out", nullptr);
  std::string kept = "held ";
  output.Prepare("\xDB\r\n", kept);
  EXPECT_EQ(kept, "held \xDB\r\n");
}

TEST(BannerOutput, AFailedWriteIsKeptAndNothingMoreIsTaken) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  BannerOutput output(full, "'/dev/full'", nullptr);
  output.Put("x");
  const Result<> flushed = output.Flush();
  EXPECT_FALSE(flushed);
  EXPECT_EQ(flushed.Why(), "'/dev/full': No space left on device") << "ENOSPC, said of the output";
  output.Put("y");
  EXPECT_FALSE(output.Flush(true));
  EXPECT_FALSE(output.Outcome());
  EXPECT_EQ(output.Written(), 0u);
  ::close(full);
}

// A write the kernel takes only in part, here at a file-size limit in the middle of a piece:
// the file keeps exactly what went in, the count says so, and the rest's failure is the outcome.
TEST_F(BannerOutputTest, AShortWriteKeepsItsPrefixAndCountsIt) {
  const std::string block(1000, 'b');
  constexpr std::size_t kLimit = 2500;
  {
    support::FileSizeLimit limit(kLimit);
    BannerOutput output(fd_, "out", nullptr);
    for (int i = 0; i < 5; ++i) output.Put(block);
    EXPECT_FALSE(output.Flush(true));
    EXPECT_EQ(output.Written(), kLimit);
    EXPECT_EQ(output.Outcome().Why(), "out: File too large");
  }
  EXPECT_EQ(Contents(), std::string(kLimit, 'b'));
}

// A write that a signal cuts short after part of it went (here into a full pipe, whose reader
// waits until the writer is blocked) goes on from the very byte where it stopped, in the middle of
// a piece: what arrives is every piece once, in order.
std::atomic<bool> signalSeen{false};

TEST(BannerOutput, AWriteCutShortByASignalGoesOnFromWhereItStopped) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  struct sigaction wake {};
  wake.sa_handler = [](int) { signalSeen = true; };
  sigemptyset(&wake.sa_mask);
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGUSR1, &wake, &saved), 0);

  std::vector<std::string> pieces;
  std::string expected;
  // More than the largest pipe the output makes of it, in more pieces than one writev takes.
  for (int i = 0; expected.size() < 3 << 20; ++i) {
    std::string piece(999, ' ');
    for (std::size_t j = 0; j < piece.size(); ++j) piece[j] = static_cast<char>(33 + (i + j) % 94);
    pieces.push_back(piece);
    expected += pieces.back();
  }
  Result<> flushed;
  std::size_t written = 0;
  std::thread writer([&] {
    BannerOutput output(fds[1], "the pipe", nullptr);
    for (const std::string& piece : pieces) output.Put(piece);
    flushed = output.Flush(true);
    written = output.Written();
    ::close(fds[1]);
  });
  // The pipe full, as large as the output made it (every page in use, the last perhaps not to its
  // end): the writer is inside a writev, blocked with part of it gone.
  constexpr int kPage = 4096;
  const auto full = [&] {
    int held = 0;
    return ::ioctl(fds[0], FIONREAD, &held) == 0 && held + kPage > ::fcntl(fds[0], F_GETPIPE_SZ);
  };
  bool wasFull = false;
  for (int waited = 0; waited < 10000 && !(wasFull = full()); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Read only once the writer has had the signal, so that it cuts the write short there. (The
  // writer is let go whatever happened, so that it can be joined.)
  signalSeen = false;
  ::pthread_kill(writer.native_handle(), SIGUSR1);
  for (int waited = 0; waited < 10000 && !signalSeen; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(wasFull);
  EXPECT_TRUE(signalSeen);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  writer.join();
  ::close(fds[0]);
  ::sigaction(SIGUSR1, &saved, nullptr);
  EXPECT_TRUE(flushed) << flushed.Why();
  EXPECT_EQ(written, expected.size());
  EXPECT_TRUE(got == expected) << "got " << got.size() << " bytes of " << expected.size();
}

}  // namespace
}  // namespace orivane
