// A whole run in a terminal that ends by printing: the built orivane hands PRINT A.BAN to the
// shipped orivane-comspec, which gives it to lp (a stand-in here, first on PATH).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/Files.h"
#include "support/PrintText.h"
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

// lp as far as this test needs it: it notes its arguments, the text it read from the file it was
// given and whether the terminal was in its normal (canonical, echoing) mode, then answers on nine
// lines, the last of them long enough to reach across row 12. lpstat knows no default destination
// and lpoptions no destination at all, so no spooler of this machine is asked about its page.
void WriteFakeLp(const std::filesystem::path& bin, const std::filesystem::path& record) {
  std::filesystem::create_directories(bin);
  WriteFile(bin / "lp",
            "#!/bin/sh\n"
            "out='" +
                record.string() +
                "'\n"
                ": > \"$out/args\"\n"
                "for arg in \"$@\"; do printf '%s\\n' \"$arg\" >> \"$out/args\"; done\n"
                "for last in \"$@\"; do :; done\n"
                "cat \"$last\" > \"$out/printed\"\n"
                "stty -a < /dev/tty > \"$out/modes\"\n"
                "echo 'request id is PRN-1 (1 file(s))'\n"
                "for n in 2 3 4 5 6 7 8; do echo \"spooler line $n\"; done\n"
                "echo 'spooler line 9, long enough to run far past the word Finished'\n",
            0755);
  WriteFile(bin / "lpstat", "#!/bin/sh\necho 'no system default destination'\n", 0755);
  WriteFile(bin / "lpoptions", "#!/bin/sh\nexit 1\n", 0755);
}

// A run with COMSPEC at orivane-comspec and the stand-in lp first on PATH, typed through to the
// print question and answered with y.
class Print : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(root_ / "record");
    std::filesystem::create_directory(root_ / "work");
    WriteFakeLp(root_ / "bin", root_ / "record");
  }

  // Returns once the run has ended.
  void RunAndPrint() {
    const char* path = std::getenv("PATH");
    session_ = std::make_unique<PtySession>(support::PtyOptions{
        .env = {"COMSPEC=" + kComspec,
                "PATH=" + (root_ / "bin").string() + ":" + (path ? path : "/usr/bin")},
        .workDir = (root_ / "work").string()});
    PtySession& session = *session_;
    ASSERT_TRUE(AtPrintQuestion(session, "HI")) << session.Output();
    session.Send("y");
    ASSERT_TRUE(session.WaitForExit()) << session.Output();
  }

  TemporaryDirectory dir_;
  const std::filesystem::path root_{dir_.Path()};
  std::unique_ptr<PtySession> session_;
};

TEST_F(Print, WholeRunPrintsThroughComspecAndFinishesBelowTheSpoolersAnswer) {
  ASSERT_NO_FATAL_FAILURE(RunAndPrint());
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
  // The finish blanks row 12 up to column 79 over the spooler's ninth line. Those blanks are what
  // the painter sent there before the command, so this fails if the painter trusts its memory of
  // cells a command wrote over.
  EXPECT_EQ(screen.Row(12), "Finished!");
  EXPECT_EQ(screen.Colors(12, 1).foreground, 15);
  EXPECT_EQ(screen.CursorRow(), 15);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_TRUE(session.ModesRestored());

  const std::filesystem::path record = root_ / "record";
  EXPECT_EQ(ReadFile(record / "args"),
            "-t\nA.BAN\n-o\ndocument-format=text/plain\n--\n/dev/stdin\n");
  // A banner of # is the same text in UTF-8, each CR LF an LF, without the blank margin on the
  // left that the file keeps.
  const std::string banner = ReadFile(root_ / "work" / "A.BAN");
  EXPECT_FALSE(banner.empty());
  EXPECT_EQ(ReadFile(record / "printed"), support::AsPrintText(banner));
  EXPECT_NE(ReadFile(record / "printed").substr(0, 1), " ");
  const std::string modes = ReadFile(record / "modes");
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

}  // namespace
}  // namespace orivane
