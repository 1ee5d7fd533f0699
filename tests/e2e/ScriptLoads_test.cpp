// What the scripting mode loads: neither the sound library nor the terminfo library, which only
// the interactive run (and a banner shown on a terminal) uses. The dynamic loader's own account
// (LD_DEBUG=files, on standard error) names every library it loads, linked or loaded later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/ScriptProcess.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::RunScriptProcess;
using support::ScriptEnd;
using support::TemporaryDirectory;

struct LoadCase {
  const char* name;
  std::vector<std::string> args;
  int status;
};

class ScriptLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(ScriptLoads, NeitherTheSoundNorTheTerminfoLibrary) {
  TemporaryDirectory dir;
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "FILE") arg = dir / "x.ban";
  }
  const ScriptEnd end = RunScriptProcess({.args = args, .env = {"LD_DEBUG=files"}});
  EXPECT_EQ(end.status, GetParam().status) << end.err;
  ASSERT_NE(end.err.find("libc.so.6"), std::string::npos)
      << "the loader says what it loads: " << end.err;
  for (const char* library : {"libasound", "libtinfo"}) {
    EXPECT_EQ(end.err.find(library), std::string::npos) << library << " was loaded:\n" << end.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLoads,
    testing::Values(LoadCase{"Version", {"--version"}, 0}, LoadCase{"Help", {"--help"}, 0},
                    LoadCase{"TextToAPipe", {"-f", "#", "-s", "3", "Hello"}, 0},
                    LoadCase{"BanToAFile", {"-o", "FILE", "Hello"}, 0},
                    LoadCase{"UsageError", {"--scale=4", "x"}, 2}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A picture loads the drawing module and its libraries, but no shared libstdc++ beside the one the
// program has linked in: the module has its own, linked in too.
TEST(PictureLoads, NoSharedLibstdcxxWhereTheProgramLinksItsOwn) {
  if (!ORIVANE_LINKS_OWN_LIBSTDCXX) GTEST_SKIP() << "this build links the shared libstdc++";
  TemporaryDirectory dir;
  const ScriptEnd end = RunScriptProcess({.args = {"--format=pdf", "-o", dir / "x.pdf", "Hi"},
                                          .env = {"LD_DEBUG=files", "PAPERSIZE=a4"}});
  EXPECT_EQ(end.status, 0) << end.err;
  ASSERT_NE(end.err.find("orivane-picture.so"), std::string::npos)
      << "the drawing module was loaded: " << end.err;
  EXPECT_EQ(end.err.find("libstdc++.so"), std::string::npos) << end.err;
}

}  // namespace
}  // namespace orivane
