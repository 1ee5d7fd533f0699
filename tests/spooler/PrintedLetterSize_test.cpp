// A banner of a taller font's letters printed as a picture: its lines alone would have the
// picture guess 8 rows a letter, so the size the run drew them at goes with the request.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spooler/Spooler.h"
#include "support/FakePicture.h"
#include "support/Files.h"
#include "support/PrivateScheduler.h"
#include "support/ScopedEnv.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

TEST(PrintedLetterSize, GoesWithThePictureRequest) {
  support::TemporaryDirectory dir;
  support::PrivateScheduler scheduler{dir};
  if (const std::string why = scheduler.WhyNotStarted(); !why.empty()) GTEST_SKIP() << why;
  std::vector<std::unique_ptr<support::ScopedEnv>> env;
  for (const std::string& setting : scheduler.Client("pdfA4")) {
    const std::size_t equals = setting.find('=');
    env.push_back(std::make_unique<support::ScopedEnv>(setting.substr(0, equals),
                                                       setting.substr(equals + 1)));
  }
  const std::string file = dir / "X.BAN";
  support::WriteFile(file, "  \xDB\xDB\r\n\r\n");
  for (const auto& [rows, scale] : {std::pair{16, 2}, std::pair{8, 0}}) {
    support::FakePicture picture(true);
    const SpoolOutcome outcome =
        SendToSpooler({file}, std::nullopt, [](const std::string&) {},
                      {.draw = picture.Drawer(), .rows = rows, .scale = scale});
    ASSERT_TRUE(outcome.accepted) << outcome.problem << "\n" << scheduler.Log();
    ASSERT_TRUE(scheduler.WaitUntilIdle("pdfA4")) << scheduler.Log();
    ASSERT_EQ(picture.requests.size(), 1u);
    EXPECT_EQ(picture.requests.front().rows, rows);
    EXPECT_EQ(picture.requests.front().scale, scale);
  }
}

// A raw queue prints the banner file's bytes as they are: a banner they cannot hold is refused
// there, with the reason the run gives, and no job is made.
TEST(PrintedLetterSize, ARawQueueRefusesWhatABannerFileCannotHold) {
  support::TemporaryDirectory dir;
  support::PrivateScheduler scheduler{dir};
  if (const std::string why = scheduler.WhyNotStarted(); !why.empty()) GTEST_SKIP() << why;
  std::vector<std::unique_ptr<support::ScopedEnv>> env;
  for (const std::string& setting : scheduler.Client("raw")) {
    const std::size_t equals = setting.find('=');
    env.push_back(std::make_unique<support::ScopedEnv>(setting.substr(0, equals),
                                                       setting.substr(equals + 1)));
  }
  const std::string file = dir / "X.BAN";
  support::WriteFile(file, "  \xDB\xDB\r\n\r\n");
  const SpoolOutcome outcome =
      SendToSpooler({file}, std::nullopt, [](const std::string&) {},
                    {.rows = 16, .scale = 1, .notForRaw = "the font 'unifont' is 16 rows high"});
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.problem,
            "raw is a raw queue, which prints the banner file's bytes as they are: the font "
            "'unifont' is 16 rows high");
  const SpoolOutcome plain = SendToSpooler({file}, std::nullopt, [](const std::string&) {}, {});
  EXPECT_TRUE(plain.accepted) << plain.problem;
}

}  // namespace
}  // namespace orivane
