// The picture layer's entry point in this process: a test program in the build tree loads the
// drawing module as the built programs do.
#include "picture/DrawPicture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

std::string Drawn(const PictureRequest& request) {
  support::TemporaryDirectory dir;
  const std::string path = dir / "picture";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const PictureOutcome outcome = DrawPicture(request, fd);
  ::close(fd);
  EXPECT_TRUE(outcome.drawn) << outcome.problem;
  return support::ReadFile(path);
}

PictureRequest Request(PictureFormat format) {
  PictureRequest request;
  request.format = format;
  request.banner = BannerLetters::Of({"   ###", "  #  #", "", "  ##"});
  return request;
}

TEST(DrawPicture, DrawsEachFormatInThisProcess) {
  EXPECT_TRUE(Drawn(Request(PictureFormat::kPdf)).starts_with("%PDF-"));
  EXPECT_TRUE(Drawn(Request(PictureFormat::kSvg)).starts_with("<?xml"));
  EXPECT_TRUE(Drawn(Request(PictureFormat::kPng)).starts_with("\x89PNG\r\n"));
}

TEST(CheckPicture, RefusesAPngLongerThanAPngMayBe) {
  PictureRequest request = Request(PictureFormat::kPng);
  EXPECT_TRUE(CheckPicture(request).drawn);
  request.banner = BannerLetters::Of(std::vector<std::string>(100000, "#"));
  const PictureOutcome refused = CheckPicture(request);
  EXPECT_FALSE(refused.drawn);
  EXPECT_TRUE(refused.refused);
  EXPECT_NE(refused.problem.find("use PDF or SVG"), std::string::npos) << refused.problem;
  request.format = PictureFormat::kPdf;
  EXPECT_TRUE(CheckPicture(request).drawn) << "a PDF has no such bound";
}

TEST(DrawPicture, SaysTheSystemsWordsForAFailedWrite) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const PictureOutcome outcome = DrawPicture(Request(PictureFormat::kPdf), full);
  ::close(full);
  EXPECT_FALSE(outcome.drawn);
  EXPECT_EQ(outcome.writeError, ENOSPC);
  EXPECT_FALSE(outcome.refused);
}

}  // namespace
}  // namespace orivane
