#include "script/BannerOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

TEST_F(BannerOutputTest, PiecesWaitInTheBufferUntilItIsFull) {
  BannerOutput output(fd_, "out", nullptr);
  output.WriteBanner("ab");
  output.EndBannerLine();
  EXPECT_EQ(Contents(), "") << "nothing written yet";
  const std::string piece(1000, 'x');
  std::size_t given = 4;
  while (given + piece.size() <= BannerOutput::kBufferSize) {
    output.WriteBanner(piece);
    given += piece.size();
  }
  output.WriteBanner(std::string(BannerOutput::kBufferSize - given, 'y'));
  EXPECT_EQ(Contents(), "") << "the buffer is just full";
  output.WriteBanner("z");
  EXPECT_EQ(Contents().size(), BannerOutput::kBufferSize) << "sent whole when the next did not fit";
  EXPECT_TRUE(output.Flush(true));
  EXPECT_EQ(Contents().size(), BannerOutput::kBufferSize + 1);
  EXPECT_EQ(Contents().substr(0, 4), "ab\r\n");
  EXPECT_EQ(output.Written(), BannerOutput::kBufferSize + 1);
  // A piece larger than the buffer goes out as it is, after what was held.
  output.WriteBanner("h");
  output.WriteBanner(std::string(BannerOutput::kBufferSize + 1, 'L'));
  EXPECT_EQ(Contents().size(), 2 * BannerOutput::kBufferSize + 3);
}

TEST_F(BannerOutputTest, TheEncoderSeesEveryByteItsHeldCrIncluded) {
  BannerOutput output(fd_, "out", std::make_unique<GlyphTextConverter>(TerminalCharset(), "\r\n"));
  output.WriteBanner("\xDB\r");
  EXPECT_TRUE(output.Flush());
  output.WriteBanner("\n");
  EXPECT_TRUE(output.Flush(true));
  EXPECT_EQ(Contents(), "\xE2\x96\x88\r\n");
}

TEST(BannerOutput, AFailedWriteIsKeptAndNothingMoreIsTaken) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  BannerOutput output(full, "'/dev/full'", nullptr);
  output.WriteBanner("x");
  const Result<> flushed = output.Flush();
  EXPECT_FALSE(flushed);
  EXPECT_EQ(flushed.Why(), "'/dev/full': No space left on device") << "ENOSPC, said of the output";
  output.WriteBanner("y");
  EXPECT_FALSE(output.Flush(true));
  EXPECT_FALSE(output.Outcome());
  EXPECT_EQ(output.Written(), 0u);
  ::close(full);
}

}  // namespace
}  // namespace orivane
