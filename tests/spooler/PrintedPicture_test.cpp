// The real drawing on its way to a real CUPS scheduler of the test's own: what orivane-comspec
// and orivane -p hand a queue whose driver takes PDF is the picture of the banner, on the queue's
// page, the same picture the drawing makes of the banner file's lines. Skipped, with the reason,
// where this build draws no pictures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/DrawPicture.h"
#include "support/BytesTesting.h"
#include "support/FakePicture.h"
#include "support/Files.h"
#include "support/PrivateScheduler.h"
#include "support/ProgramRunner.h"
#include "support/RenderedPdf.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::PrivateScheduler;

const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";

struct PrintedCase {
  const char* name;
  std::vector<std::string> argv;  // run in the test's directory, which holds HI.BAN
  const char* queue;
  double pageWidth;
  double pageLength;
  const char* pageSize;  // as pdfinfo says it
};

class PrintedPicture : public testing::TestWithParam<PrintedCase> {
 protected:
  void SetUp() override {
    std::string noDrawing;
    if (!support::DrawingWorks(noDrawing)) {
      GTEST_SKIP() << "no pictures in this build: " << noDrawing;
    }
    if (const std::string why = scheduler_.WhyNotStarted(); !why.empty()) GTEST_SKIP() << why;
  }

  support::TemporaryDirectory dir_;
  PrivateScheduler scheduler_{dir_};
};

TEST_P(PrintedPicture, IsTheDrawingOfTheBannerOnTheQueuesPage) {
  const PrintedCase& c = GetParam();
  // The banner of Hi at scale 1, as-entered, as the interactive run writes it.
  const support::ProgramResult made =
      support::RunProgram({ORIVANE_BINARY, "-o", "HI.BAN", "Hi"}, {}, dir_.Path().string());
  ASSERT_EQ(made.exitStatus, 0) << made.output;
  const std::string banner = support::ReadFile(dir_ / "HI.BAN");

  const support::ProgramResult printed =
      support::RunProgram(c.argv, scheduler_.Client(c.queue), dir_.Path().string());
  ASSERT_EQ(printed.exitStatus, 0) << printed.output;
  EXPECT_EQ(printed.output.find("as text"), std::string::npos) << printed.output;
  ASSERT_TRUE(scheduler_.WaitUntilIdle(c.queue)) << scheduler_.Log();
  const std::string device = scheduler_.Device(c.queue);
  ASSERT_TRUE(support::ReadFile(device).starts_with("%PDF-")) << scheduler_.Log();
  const support::ProgramResult info = support::RunProgram({"/usr/bin/pdfinfo", device});
  EXPECT_NE(info.output.find(c.pageSize), std::string::npos) << info.output;

  // The drawing's own picture of the file's lines on that page.
  PictureRequest request;
  request.banner.Feed(support::BytesOf(banner));
  request.banner.Finish();
  request.pageWidth = c.pageWidth;
  request.pageLength = c.pageLength;
  const std::string expected = dir_ / "expected.pdf";
  {
    const int fd = ::open(expected.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const PictureOutcome drawn = DrawPicture(request, fd);
    ::close(fd);
    ASSERT_TRUE(drawn.drawn) << drawn.problem;
  }
  // What was sent is that picture; the queue's own filter may then fit it to the PPD's page.
  const std::string sent = dir_ / "sent.pdf";
  support::WriteFile(sent, scheduler_.LastDocument());
  EXPECT_EQ(support::RenderedPdf(sent, dir_.Path()), support::RenderedPdf(expected, dir_.Path()));
  EXPECT_EQ(support::ReadFile(dir_ / "HI.BAN"), banner) << "the banner file stays as it was";
}

// A4 as the scheduler reports the queue's media: in hundredths of a millimetre.
constexpr double kA4Width = 20990 * 72.0 / 2540;
constexpr double kA4Length = 29704 * 72.0 / 2540;

INSTANTIATE_TEST_SUITE_P(Cases, PrintedPicture,
                         testing::Values(PrintedCase{"CompanionOnA4",
                                                     {kComspec, "/C", "PRINT HI.BAN"},
                                                     "pdfA4",
                                                     kA4Width,
                                                     kA4Length,
                                                     "595 x 842"},
                                         PrintedCase{"CompanionOnLetter",
                                                     {kComspec, "/C", "PRINT HI.BAN"},
                                                     "pdfLetter",
                                                     612,
                                                     792,
                                                     "612 x 792"},
                                         PrintedCase{"ScriptOnA4",
                                                     {ORIVANE_BINARY, "-p", "Hi"},
                                                     "pdfA4",
                                                     kA4Width,
                                                     kA4Length,
                                                     "595 x 842"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
