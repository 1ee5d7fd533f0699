// What every program a test starts gets for its environment, whichever way the test starts it
// (support/ChildProcess.h): a clean one, nothing of the developer's, with one way of changing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRunner.h"
#include "support/PtySession.h"
#include "support/ScopedEnv.h"

namespace orivane::support {
namespace {

std::vector<std::string> Entries(const std::string& envOutput) {
  std::vector<std::string> entries;
  std::istringstream lines(envOutput);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the pty's line ends
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// "NAME=value" sets, the last word winning; "NAME=" sets empty; "NAME" alone removes, here a
// variable of the clean environment's own.
const EnvChanges kChanges{"ORIVANE_A=1", "ORIVANE_B=", "HOME", "ORIVANE_A=2"};

void ExpectCleanAndChanged(const std::vector<std::string>& entries) {
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "ORIVANE_A=2"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "ORIVANE_A=1"), 0);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "ORIVANE_B="), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "LANG=C.UTF-8"), 1);
  for (const std::string& entry : entries) {
    EXPECT_FALSE(entry.starts_with("HOME=")) << entry;
    EXPECT_FALSE(entry.starts_with("ORIVANE_LEFT_OVER=")) << entry;
    EXPECT_FALSE(entry.starts_with("LPDEST=")) << entry;
    EXPECT_FALSE(entry.starts_with("LC_ALL=")) << entry;
  }
}

class ChildEnvironment : public testing::Test {
 protected:
  // What the developer running the tests has exported.
  ScopedEnv leftOver{"ORIVANE_LEFT_OVER", "x"};
  ScopedEnv destination{"LPDEST", "developers-queue"};
  ScopedEnv locale{"LC_ALL", "C"};
};

TEST_F(ChildEnvironment, OfAProgramRunToItsEndIsCleanWithTheChangesApplied) {
  const ProgramResult result = RunProgram({"/usr/bin/env"}, kChanges);
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  ExpectCleanAndChanged(Entries(result.output));
}

TEST_F(ChildEnvironment, OfAProgramOnAPseudoTerminalIsTheSameWithItsTerminalType) {
  PtySession session({.env = kChanges, .program = "/usr/bin/env"});
  ASSERT_TRUE(session.WaitForExit());
  ASSERT_EQ(session.ExitCode(), 0) << session.Output();
  const std::vector<std::string> entries = Entries(session.Output());
  ExpectCleanAndChanged(entries);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "TERM=xterm-256color"), 1);
}

TEST_F(ChildEnvironment, OfAProgramOnAPseudoTerminalCanLoseOrEmptyItsTerminalType) {
  for (const auto& [change, expected] :
       std::vector<std::pair<std::string, std::string>>{{"TERM", ""}, {"TERM=", "TERM="}}) {
    PtySession session({.env = {change}, .program = "/usr/bin/env"});
    ASSERT_TRUE(session.WaitForExit());
    const std::vector<std::string> entries = Entries(session.Output());
    const auto term = std::find_if(entries.begin(), entries.end(),
                                   [](const std::string& e) { return e.starts_with("TERM="); });
    EXPECT_EQ(term == entries.end() ? "" : *term, expected) << change;
  }
}

}  // namespace
}  // namespace orivane::support
