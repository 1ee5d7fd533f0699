// A whole run in a terminal that ends by printing: the built orivane hands PRINT A.BAN to the
// interpreter COMSPEC names: the shipped orivane-comspec, which gives it to a scheduler of the
// test's own, or a stand-in that answers at length, for where the run finishes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/Files.h"
#include "support/PrivateScheduler.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::AtPrintQuestion;
using support::PtySession;
using support::ReadFile;
using support::TemporaryDirectory;
using support::WriteFile;

const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";

// An interpreter that notes whether the terminal was in its normal (canonical, echoing) mode,
// then answers on nine lines, the last of them long enough to reach across row 12.
void WriteTalkativeInterpreter(const std::filesystem::path& program,
                               const std::filesystem::path& record) {
  WriteFile(program,
            "#!/bin/sh\n"
            "stty -a < /dev/tty > '" +
                (record / "modes").string() +
                "'\n"
                "printf '%s\\n' \"$*\" > '" +
                (record / "args").string() +
                "'\n"
                "echo 'request id is PRN-1 (1 file(s))'\n"
                "for n in 2 3 4 5 6 7 8; do echo \"spooler line $n\"; done\n"
                "echo 'spooler line 9, long enough to run far past the word Finished'\n",
            0755);
}

class Print : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(root_ / "record");
    std::filesystem::create_directory(root_ / "work");
  }

  // A run typed through to the print question and answered with y; returns once it has ended.
  void RunAndPrint(const support::EnvChanges& env) {
    session_ = std::make_unique<PtySession>(
        support::PtyOptions{.env = env, .workDir = (root_ / "work").string()});
    PtySession& session = *session_;
    ASSERT_TRUE(AtPrintQuestion(session, "HI")) << session.Output();
    session.Send("y");
    ASSERT_TRUE(session.WaitForExit()) << session.Output();
  }

  TemporaryDirectory dir_;
  const std::filesystem::path root_{dir_.Path()};
  std::unique_ptr<PtySession> session_;
};

TEST_F(Print, WholeRunFinishesBelowTheInterpretersAnswer) {
  WriteTalkativeInterpreter(root_ / "comspec", root_ / "record");
  ASSERT_NO_FATAL_FAILURE(RunAndPrint({"COMSPEC=" + (root_ / "comspec").string()}));
  PtySession& session = *session_;
  auto& screen = session.Screen();

  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(screen.Text(1, 1, 14), " ORIVANE  v1.2");
  EXPECT_EQ(screen.Text(3, 1, 26), "  A.BAN Sent to PRN Device");
  // The answer stands where the program's cursor stood, and what the program paints afterwards
  // does not wipe it.
  EXPECT_EQ(screen.Row(4), "request id is PRN-1 (1 file(s))");
  for (int line = 2; line <= 8; ++line) {
    EXPECT_EQ(screen.Row(line + 3), "spooler line " + std::to_string(line)) << line;
  }
  // The finish blanks row 12 up to column 79 over the ninth line. Those blanks are what the
  // painter sent there before the command, so this fails if the painter trusts its memory of
  // cells a command wrote over.
  EXPECT_EQ(screen.Row(12), "Finished!");
  EXPECT_EQ(screen.Colors(12, 1).foreground, 15);
  EXPECT_EQ(screen.CursorRow(), 15);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_TRUE(session.ModesRestored());
  EXPECT_EQ(ReadFile(root_ / "record/args"), "/C PRINT A.BAN\n");
  const std::string modes = ReadFile(root_ / "record/modes");
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

// Through the companion to two kinds of queue: a PDF printer gets the picture, a raw queue the
// banner file itself; the job's id stands where the command's answer goes.
struct CompanionCase {
  const char* queue;
  bool pdf;
};

class PrintThroughTheCompanion : public Print, public testing::WithParamInterface<CompanionCase> {};

TEST_P(PrintThroughTheCompanion, ReachesTheQueueAsItPrintsIt) {
  support::TemporaryDirectory schedulerDir;
  support::PrivateScheduler scheduler(schedulerDir);
  if (const std::string why = scheduler.WhyNotStarted(); !why.empty()) GTEST_SKIP() << why;
  const std::string queue = GetParam().queue;
  support::EnvChanges env = scheduler.Client(queue);
  env.push_back("COMSPEC=" + std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec");
  ASSERT_NO_FATAL_FAILURE(RunAndPrint(env));
  PtySession& session = *session_;
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_EQ(session.Screen().Text(3, 1, 26), "  A.BAN Sent to PRN Device");
  // The companion's own line, under the program's, says whose it is.
  EXPECT_EQ(session.Screen().Row(4).rfind(
                "orivane-comspec: PRINT: sent to " + queue + " as job " + queue + "-", 0),
            0u)
      << session.Screen().Row(4);
  EXPECT_TRUE(session.Screen().Contains("Finished!"));
  EXPECT_TRUE(session.ModesRestored());
  const std::string sent = scheduler.LastDocument();
  if (GetParam().pdf) {
    EXPECT_TRUE(sent.starts_with("%PDF-")) << sent.substr(0, 20);
  } else {
    EXPECT_EQ(sent, ReadFile(root_ / "work" / "A.BAN"));
  }
}

INSTANTIATE_TEST_SUITE_P(Queues, PrintThroughTheCompanion,
                         testing::Values(CompanionCase{"pdfA4", true}, CompanionCase{"raw", false}),
                         [](const auto& instance) { return std::string(instance.param.queue); });

}  // namespace
}  // namespace orivane
