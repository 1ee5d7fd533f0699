// The command interpreter that ships for COMSPEC, run as a program with a stand-in lp on PATH.
#include <gtest/gtest.h>

#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

// The build directory comes in as a macro from the build, so the program just built is the one
// run.
const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";

// Refuses still installs an lp: it records its arguments, then complains on stderr and exits 1.
// Missing installs none.
enum class Spooler { Missing, Takes, Refuses };

struct ComspecCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program name
  Spooler spooler;
  // "--\nX.BAN\n" means two arguments, "--" and then the file name. The null pointer differs from
  // an empty string, which would mean lp ran with no arguments.
  const char* lpArguments;         // what lp got, one per line; nullptr when it must not run
  std::vector<std::string> shown;  // parts of what the user sees
  int exitStatus;
};

// GoogleTest builds a new fixture for each case, so an lp-args file can only come from that case's
// own run.
class ComspecTest : public ::testing::TestWithParam<ComspecCase> {
 protected:
  // The bin directory is made even for cases without lp, so PATH names a real but empty directory
  // there.
  void SetUp() override {
    std::filesystem::create_directory(dir / "bin");
    testing::WriteFile(dir / "X.BAN", "banner\r\n");
  }
  // Writes lp as a shell script that logs its arguments and then succeeds or fails as the case
  // asks. The script empties lp-args before its loop, so a call without arguments still leaves the
  // file as a trace. It needs nothing from PATH: the shell is named by its full path, and echo and
  // printf are built into it. Mode 0755 makes it executable.
  void InstallLp(Spooler spooler) {
    if (spooler == Spooler::Missing) return;
    const bool takes = spooler == Spooler::Takes;
    testing::WriteFile(dir / "bin/lp",
                       "#!/bin/sh\n"
                       ": > '" +
                           dir / "lp-args" +
                           "'\n"
                           "for arg in \"$@\"; do printf '%s\\n' \"$arg\" >> '" +
                           dir / "lp-args" + "'; done\n" +
                           (takes ? "echo 'request id is fake-7 (1 file(s))'\nexit 0\n"
                                  : "echo 'lp: Error - No default destination.' >&2\nexit 1\n"),
                       0755);
  }

  testing::TemporaryDirectory dir;
};

TEST_P(ComspecTest, RunsTheCommandOrSaysWhyNot) {
  const ComspecCase& c = GetParam();
  // Must come before the run, which looks for lp in the bin directory.
  InstallLp(c.spooler);
  std::vector<std::string> argv{kComspec};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());

  // Only the stand-in directory on PATH, so a real lp on this machine is never reached.
  const testing::ProgramResult result =
      testing::RunProgram(argv, {{"PATH", dir / "bin"}}, dir.Path().string());

  EXPECT_EQ(result.exitStatus, c.exitStatus) << result.output;
  // Only parts are looked for, so the wording around them may change without breaking the case.
  for (const std::string& part : c.shown) {
    EXPECT_NE(result.output.find(part), std::string::npos) << part << " in: " << result.output;
  }
  if (c.lpArguments) {
    EXPECT_EQ(testing::ReadFile(dir / "lp-args"), c.lpArguments);
  } else {
    // A command turned down early must not reach lp at all, so even an empty log fails here.
    EXPECT_FALSE(std::filesystem::exists(dir / "lp-args"));
  }
}

// Exit status 0 means lp took the file, 1 that the command failed, and 2 that the call itself was
// wrong. The name must reach lp unchanged: "-d.BAN" comes after "--" and so is no option, and
// "$(id);*" arrives literally, not expanded by a shell. In LowerCase the two spaces separate like
// one and the name keeps its case; no such file is needed, as the script never opens it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComspecTest,
    ::testing::Values(
        ComspecCase{"LineAsOneArgument",
                    {"/C", "PRINT X.BAN"},
                    Spooler::Takes,
                    "--\nX.BAN\n",
                    {"request id is fake-7"},
                    0},
        ComspecCase{"LineAsSeveralArguments",
                    {"/C", "PRINT", "X.BAN"},
                    Spooler::Takes,
                    "--\nX.BAN\n",
                    {"request id is fake-7"},
                    0},
        ComspecCase{
            "LowerCase", {"/c", "print  x.ban"}, Spooler::Takes, "--\nx.ban\n", {"request id"}, 0},
        ComspecCase{"NameLikeAnOption",
                    {"/C", "PRINT -d.BAN"},
                    Spooler::Takes,
                    "--\n-d.BAN\n",
                    {"request id"},
                    0},
        ComspecCase{"NameWithShellCharacters",
                    {"/C", "PRINT $(id);*"},
                    Spooler::Takes,
                    "--\n$(id);*\n",
                    {"request id"},
                    0},
        ComspecCase{"SpoolerMissing",
                    {"/C", "PRINT X.BAN"},
                    Spooler::Missing,
                    nullptr,
                    {"install cups-client"},
                    1},
        // lp's own reason stays on screen, and the interpreter says what it means.
        ComspecCase{"SpoolerRefuses",
                    {"/C", "PRINT X.BAN"},
                    Spooler::Refuses,
                    "--\nX.BAN\n",
                    {"No default destination.", "refused"},
                    1},
        ComspecCase{"UnknownCommand",
                    {"/C", "DIR X.BAN"},
                    Spooler::Takes,
                    nullptr,
                    {"unknown command: DIR"},
                    1},
        ComspecCase{"PrintWithoutFile", {"/C", "PRINT"}, Spooler::Takes, nullptr, {"no file"}, 1},
        ComspecCase{"NoRunSwitch", {"PRINT X.BAN"}, Spooler::Takes, nullptr, {"usage"}, 2}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
