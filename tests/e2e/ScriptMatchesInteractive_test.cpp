// The scripting mode writes the very bytes the interactive run writes into its banner file for the
// same settings: the real interactive run is driven in a terminal, and its A.BAN compared with the
// scripting mode's output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/InteractiveBanner.h"
#include "e2e/ScriptProcess.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using Settings = support::BannerSettings;

class ScriptMatchesInteractive : public testing::TestWithParam<Settings> {};

// Every kind of character the text line takes: letters, digits, signs, a blank, and a letter
// beyond ASCII (typed as UTF-8, code page 437's 130).
const std::string kText = "Hi, Orivane! {~} 09 \xC3\xA9";

TEST_P(ScriptMatchesInteractive, SameBytesAsTheBannerFile) {
  const Settings& settings = GetParam();
  const std::string interactive = support::InteractiveBanner(settings, kText);
  ASSERT_FALSE(interactive.empty());

  std::vector<std::string> args{"-s", std::string(1, settings.scale)};
  if (settings.fill != nullptr) args.insert(args.end(), {"-f", settings.fill});
  args.push_back(kText);
  std::vector<std::string> toStandardOutput = args;
  toStandardOutput.push_back("--format=ban");
  const support::ScriptEnd script =
      support::RunScriptProcess({.args = toStandardOutput, .env = {"LANG=C.UTF-8"}});
  ASSERT_EQ(script.status, 0) << script.err;
  EXPECT_EQ(script.out, interactive);

  // A file named as the interactive run names one is the banner file without being told.
  support::TemporaryDirectory dir;
  std::vector<std::string> toFile = args;
  toFile.insert(toFile.end(), {"-o", dir / "BANNER.BAN"});
  const support::ScriptEnd file =
      support::RunScriptProcess({.args = toFile, .env = {"LANG=C.UTF-8"}});
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(support::ReadFile(dir / "BANNER.BAN"), interactive);
}

INSTANTIATE_TEST_SUITE_P(EachScaleAndAsEntered, ScriptMatchesInteractive,
                         testing::Values(Settings{"#", '1'}, Settings{nullptr, '1'},
                                         Settings{"\xE2\x96\x88", '2'}, Settings{nullptr, '2'},
                                         Settings{"o", '3'}, Settings{nullptr, '3'}));

}  // namespace
}  // namespace orivane
