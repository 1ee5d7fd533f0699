// Which command interpreter the answer Y reaches: the one COMSPEC names, else the companion
// installed beside the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/PrivateScheduler.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::AtPrintQuestion;
using support::PtyOptions;
using support::PtySession;
using support::TemporaryDirectory;
using support::WriteFile;

// Types a run through to the print question and answers Y; returns once the run has ended.
void RunAndAnswerYes(PtySession& session) {
  ASSERT_TRUE(AtPrintQuestion(session, "HI")) << session.Output();
  session.Send("Y");
  ASSERT_TRUE(session.WaitForExit()) << session.Output();
}

TEST(Comspec, WithoutItTheCompanionBesideTheProgramPrints) {
  TemporaryDirectory dir;
  std::filesystem::create_directory(dir.Path() / "work");
  support::TemporaryDirectory schedulerDir;
  support::PrivateScheduler scheduler(schedulerDir);
  if (const std::string why = scheduler.WhyNotStarted(); !why.empty()) GTEST_SKIP() << why;
  PtySession session({.env = scheduler.Client("raw"), .workDir = (dir.Path() / "work").string()});
  ASSERT_NO_FATAL_FAILURE(RunAndAnswerYes(session));
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(scheduler.LastDocument(), support::ReadFile(dir.Path() / "work/A.BAN"))
      << session.Output();
  EXPECT_TRUE(session.Screen().Contains("Finished!"));
}

struct MissingCase {
  const char* name;
  bool emptyComspec;    // COMSPEC set to nothing; otherwise not set at all
  bool companionThere;  // the program started from where the companion is beside it
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class NoInterpreter : public testing::TestWithParam<MissingCase> {};

TEST_P(NoInterpreter, GivesError5AtStage470) {
  TemporaryDirectory dir;
  std::filesystem::create_directory(dir.Path() / "work");
  PtyOptions options{.workDir = (dir.Path() / "work").string()};
  if (GetParam().emptyComspec) options.env.push_back("COMSPEC=");
  if (!GetParam().companionThere) {
    // A copy of the program alone in a directory of its own.
    options.program = (dir.Path() / "orivane").string();
    std::filesystem::copy_file(ORIVANE_BINARY, options.program);
  }
  PtySession session(options);
  ASSERT_NO_FATAL_FAILURE(RunAndAnswerYes(session));
  EXPECT_TRUE(session.Screen().Contains("Error Number:  5 ")) << session.Output();
  EXPECT_TRUE(session.Screen().Contains("Errot Line:    470 "));
  EXPECT_FALSE(support::ReadFile(dir.Path() / "work" / "A.BAN").empty());
}

const MissingCase kMissingCases[] = {
    {"EmptyComspecEvenWithTheCompanionThere", true, true},
    {"NoComspecAndNoCompanion", false, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, NoInterpreter, testing::ValuesIn(kMissingCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
