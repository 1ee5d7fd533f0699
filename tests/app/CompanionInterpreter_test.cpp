/*
 * Checks that the companion interpreter is looked for beside a given program path and accepted
 * only as a file that can be run.
 */
#include "app/CompanionInterpreter.h"

#include <gtest/gtest.h>

#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::TemporaryDirectory;
using support::WriteFile;

struct BesideCase {
  const char* name;
  bool present;
  std::filesystem::perms permissions;
  bool found;
};

void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }

class CompanionBeside : public testing::TestWithParam<BesideCase> {};

TEST_P(CompanionBeside, IsFoundOnlyWhenItCanBeRun) {
  TemporaryDirectory dir;
  // This file is never created: only its path matters, as the place to look beside.
  const std::filesystem::path program = dir.Path() / "orivane";
  if (GetParam().present) {
    WriteFile(dir.Path() / "orivane-comspec", "#!/bin/sh\n", 0755);
    // Set after the write, which asks for 0755 in each case that has a file.
    std::filesystem::permissions(dir.Path() / "orivane-comspec", GetParam().permissions);
  }
  const auto companion = CompanionInterpreterBeside(program);
  EXPECT_EQ(companion.has_value(), GetParam().found);
  // An empty optional holds no path to compare, so the Absent and NotExecutable cases end here.
  if (companion) {
    EXPECT_EQ(*companion, dir.Path() / "orivane-comspec");
  }
}

using std::filesystem::perms;
const BesideCase kBesideCases[] = {
    {"Executable", true, perms::owner_all, true},
    {"Absent", false, perms::none, false},
    {"NotExecutable", true, perms::owner_read | perms::owner_write, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, CompanionBeside, testing::ValuesIn(kBesideCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(CompanionBeside, ADirectoryOfThatNameIsNotIt) {
  TemporaryDirectory dir;
  // A directory usually has execute bits too, so a look at the permissions alone would accept it.
  std::filesystem::create_directory(dir.Path() / "orivane-comspec");
  EXPECT_FALSE(CompanionInterpreterBeside(dir.Path() / "orivane"));
}

}  // namespace
}  // namespace orivane
