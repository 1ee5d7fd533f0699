// Which way a banner reaches a real CUPS scheduler of the test's own (support/PrivateScheduler.h):
// as a PDF picture of it where the queue's driver makes print of a PDF, as its text for a queue
// that takes only text, as the banner file's own bytes for a raw queue. The
// spooler is called in this process with a stand-in drawing (support/FakePicture.h), so what is
// checked is the route, the page the picture is asked for and what reaches the queue, whatever
// the drawing module of this build can do. (What the user set with lpoptions is read once a
// process by the CUPS library, so those cases run orivane itself: tests/e2e/ScriptPrint_test.cpp.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spooler/Spooler.h"
#include "support/FakePicture.h"
#include "support/Files.h"
#include "support/PrivateScheduler.h"
#include "support/ProgramRunner.h"
#include "support/RenderedPdf.h"
#include "support/ScopedEnv.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::FakePicture;
using support::PrivateScheduler;

// Two lines of the full block and the empty line after them, as a banner file holds them, and
// the text the spooler makes of them.
const std::string kBanner = "  \xDB\xDB\r\n  \xDB \xDB\r\n\r\n";
const std::vector<Bytes> kBannerLines{"  \xDB\xDB", "  \xDB \xDB", ""};
const std::string kBannerText = "\u2588\u2588\n\u2588 \u2588\n\n";

enum class Arrives { kPicture, kText, kBannerFile };

struct RouteCase {
  const char* name;
  const char* queue;
  PrintAs as;
  bool drawn;             // whether the drawing works
  const char* lpoptions;  // the user's lpoptions file, or nullptr
  Arrives arrives;
  double pageWidth;  // of the picture asked for; 0 when none is
  double pageLength;
  const char* warning;  // nullptr: none
};

class PictureRoute : public testing::TestWithParam<RouteCase> {
 protected:
  void SetUp() override {
    if (const std::string why = scheduler_.WhyNotStarted(); !why.empty()) GTEST_SKIP() << why;
  }

  // The scheduler's client settings, in this process's environment while the test runs.
  void BecomeClient(const std::string& queue) {
    for (const std::string& setting : scheduler_.Client(queue)) {
      const std::size_t equals = setting.find('=');
      env_.push_back(std::make_unique<support::ScopedEnv>(setting.substr(0, equals),
                                                          setting.substr(equals + 1)));
    }
  }

  std::string PdfText(const std::string& pdf) {
    const support::ProgramResult text = support::RunProgram({"/usr/bin/pdftotext", pdf, "-"});
    EXPECT_EQ(text.exitStatus, 0) << text.output;
    return text.output;
  }

  support::TemporaryDirectory dir_;
  PrivateScheduler scheduler_{dir_};
  std::vector<std::unique_ptr<support::ScopedEnv>> env_;
};

TEST_P(PictureRoute, ReachesTheQueueAsItsDriverTakesIt) {
  const RouteCase& c = GetParam();
  if (c.lpoptions) {
    std::filesystem::create_directory(dir_ / "home/.cups");
    support::WriteFile(dir_ / "home/.cups/lpoptions", c.lpoptions);
  }
  BecomeClient(c.queue);
  const std::string file = dir_ / "X.BAN";
  support::WriteFile(file, kBanner);
  FakePicture picture(c.drawn);
  std::vector<std::string> warnings;
  const SpoolOutcome outcome = SendToSpooler(
      {file}, std::nullopt, [&](const std::string& said) { warnings.push_back(said); },
      {.as = c.as, .draw = picture.Drawer()});
  ASSERT_TRUE(outcome.accepted) << outcome.problem << "\n" << scheduler_.Log();
  ASSERT_TRUE(scheduler_.WaitUntilIdle(c.queue)) << scheduler_.Log();

  if (c.pageWidth > 0) {
    ASSERT_EQ(picture.requests.size(), 1u);
    const PictureRequest& asked = picture.requests.front();
    EXPECT_EQ(asked.format, PictureFormat::kPdf);
    EXPECT_EQ(asked.banner, BannerLetters::Of(kBannerLines));
    // The queue's media in hundredths of a millimetre, as IPP has it.
    EXPECT_NEAR(asked.pageWidth, c.pageWidth, 0.1);
    EXPECT_NEAR(asked.pageLength, c.pageLength, 0.1);
    EXPECT_FALSE(asked.solid.has_value());
    EXPECT_FALSE(asked.strip);
    EXPECT_FALSE(asked.fit);
  } else {
    EXPECT_TRUE(picture.requests.empty()) << "no picture is drawn for the text";
  }

  const std::string device = scheduler_.Device(c.queue);
  const std::string arrived =
      std::filesystem::exists(device) ? support::ReadFile(device) : scheduler_.LastDocument();
  if (c.arrives == Arrives::kBannerFile) {
    EXPECT_EQ(arrived, kBanner);
  } else if (c.arrives == Arrives::kPicture) {
    ASSERT_TRUE(arrived.starts_with("%PDF-")) << scheduler_.Log();
    EXPECT_NE(PdfText(device).find(FakePicture::kWord), std::string::npos);
    // The page as drawn, not fitted to another.
    const std::string drawn = dir_ / "drawn.pdf";
    const PictureRequest& asked = picture.requests.front();
    support::WriteFile(drawn,
                       support::OnePagePdf(asked.pageWidth, asked.pageLength, FakePicture::kWord));
    EXPECT_EQ(support::RenderedPdf(device, dir_.Path()), support::RenderedPdf(drawn, dir_.Path()));
  } else if (arrived.starts_with("%PDF-")) {
    // The scheduler's text filter made the PDF: the glyphs, not the picture.
    const std::string text = PdfText(device);
    EXPECT_EQ(text.find(FakePicture::kWord), std::string::npos) << text;
    EXPECT_NE(text.find_first_not_of(" \n\f"), std::string::npos) << "the text is on the page";
  } else {
    EXPECT_EQ(arrived, kBannerText);
  }
  // The job's id is said of every job.
  ASSERT_FALSE(warnings.empty());
  EXPECT_TRUE(
      warnings.back().starts_with(std::string("sent to ") + c.queue + " as job " + c.queue + "-"))
      << warnings.back();
  warnings.pop_back();
  if (c.warning) {
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
  } else {
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  }
  EXPECT_EQ(support::ReadFile(file), kBanner) << "the banner file stays code page 437";
}

constexpr double kA4[] = {595, 842};
constexpr double kLetter[] = {612, 792};

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRoute,
    testing::Values(
        RouteCase{"PictureOnTheDriversA4", "pdfA4", PrintAs::kAsQueueTakes, true, nullptr,
                  Arrives::kPicture, kA4[0], kA4[1], nullptr},
        RouteCase{"PictureOnTheDriversLetter", "pdfLetter", PrintAs::kAsQueueTakes, true, nullptr,
                  Arrives::kPicture, kLetter[0], kLetter[1], nullptr},
        RouteCase{"PictureAskedFor", "pdfA4", PrintAs::kPicture, true, nullptr, Arrives::kPicture,
                  kA4[0], kA4[1], nullptr},
        RouteCase{"TextAskedFor", "pdfA4", PrintAs::kText, true, nullptr, Arrives::kText, 0, 0,
                  nullptr},
        // No driver: the printer behind it is the one a banner file is made for.
        RouteCase{"RawQueueGetsTheBannerFile", "raw", PrintAs::kAsQueueTakes, true, nullptr,
                  Arrives::kBannerFile, 0, 0, nullptr},
        RouteCase{"TextAskedForOnARawQueue", "raw", PrintAs::kText, true, nullptr, Arrives::kText,
                  0, 0, nullptr},
        RouteCase{"TextOnlyDriverGetsText", "text", PrintAs::kAsQueueTakes, true, nullptr,
                  Arrives::kText, 0, 0, nullptr},
        // A driver that takes text only cannot take the PDF asked for; the job is not lost.
        RouteCase{"PictureAskedOfATextOnlyDriver", "text", PrintAs::kPicture, true, nullptr,
                  Arrives::kText, 0, 0, "text takes no PDF; printing the banner as text"},
        RouteCase{"NoDrawingGetsText", "pdfA4", PrintAs::kAsQueueTakes, false, nullptr,
                  Arrives::kText, kA4[0], kA4[1],
                  "the banner could not be drawn as a PDF: the drawing module is missing; "
                  "printing it as text"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
