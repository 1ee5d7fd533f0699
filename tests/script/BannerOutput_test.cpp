#include "script/BannerOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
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

}  // namespace
}  // namespace orivane
