// The command interpreter that ships for COMSPEC, run as a program against a scheduler of the
// test's own: its command line, what it refuses, and what reaches the queue.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/SchedulerSuite.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";

class Comspec : public support::SchedulerSuite {
 protected:
  void SetUp() override {
    if (!why_.empty()) GTEST_SKIP() << why_;
    support::WriteFile(work_.Path() / "X.BAN", "banner\r\n");
    ::mkfifo((work_.Path() / "F.BAN").c_str(), 0600);
  }

  support::ProgramResult Run(const std::vector<std::string>& arguments,
                             const std::string& queue = "raw", support::EnvChanges env = {}) {
    std::vector<std::string> argv{kComspec};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    support::EnvChanges all = scheduler_->Client(queue);
    all.push_back("TMPDIR=" + work_.Path().string());
    all.insert(all.end(), env.begin(), env.end());
    return support::RunProgram(argv, all, work_.Path().string());
  }

  static std::size_t Documents() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*dir_ / "spool")) {
      count += entry.path().filename().string().starts_with("d");
    }
    return count;
  }

  support::TemporaryDirectory work_;
};

using support::Unwrapped;

struct ComspecCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program name
  bool printed;                        // a job reached the scheduler
  std::vector<std::string> shown;      // parts of what the user sees
  int exitStatus;
  support::EnvChanges env = {};
};

class ComspecCommands : public Comspec, public testing::WithParamInterface<ComspecCase> {};

TEST_P(ComspecCommands, RunTheCommandOrSayWhyNot) {
  const ComspecCase& c = GetParam();
  const std::size_t before = Documents();
  const support::ProgramResult result = Run(c.arguments, "raw", c.env);
  EXPECT_EQ(result.exitStatus, c.exitStatus) << result.output;
  // Nothing the interpreter says reaches the last column of the 80-column screen it runs on, and
  // every message of it names the interpreter, so that under the interactive run's screen it is
  // told from the lines of others; a long one goes on in indented lines.
  std::size_t start = 0;
  bool named = false;
  for (std::size_t end; (end = result.output.find('\n', start)) != std::string::npos;) {
    const std::string line = result.output.substr(start, end - start);
    EXPECT_LE(line.size(), 79u) << line;
    const bool goesOn = named && line.starts_with("  ") && line.size() > 2 && line[2] != ' ';
    EXPECT_TRUE(goesOn || line.starts_with("orivane-comspec: ") ||
                line == "Try 'orivane-comspec --help' for more information.")
        << line;
    named = goesOn || line.starts_with("orivane-comspec: ");
    start = end + 1;
  }
  const std::string unwrapped = Unwrapped(result.output);
  for (const std::string& part : c.shown) {
    EXPECT_NE(unwrapped.find(part), std::string::npos) << part << " in: " << result.output;
  }
  EXPECT_EQ(Documents(), before + (c.printed ? 1 : 0));
  if (c.printed) {
    EXPECT_EQ(scheduler_->LastDocument(), "banner\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComspecCommands,
    testing::Values(
        ComspecCase{"LineAsOneArgument",
                    {"/C", "PRINT X.BAN"},
                    true,
                    {"PRINT: sent to raw as job raw-"},
                    0},
        ComspecCase{"LineAsSeveralArguments", {"/C", "PRINT", "X.BAN"}, true, {"sent to raw"}, 0},
        ComspecCase{"LowerCase", {"/c", "print  X.BAN"}, true, {"sent to raw"}, 0},
        ComspecCase{"FileMissing",
                    {"/C", "PRINT NONE.BAN"},
                    false,
                    {"PRINT: NONE.BAN: No such file or directory"},
                    1},
        // Only a regular file is read: a FIFO without a writer would hold the interpreter for
        // ever, a device that reads without end would fill the disk.
        ComspecCase{"FifoRefused",
                    {"/C", "PRINT F.BAN"},
                    false,
                    {"PRINT: F.BAN: not printed: it is a FIFO, not a regular file"},
                    1},
        ComspecCase{"DeviceRefused",
                    {"/C", "PRINT /dev/zero"},
                    false,
                    {"PRINT: /dev/zero: not printed: it is a device, not a regular file"},
                    1},
        // No scheduler: ours, and what printing needs.
        ComspecCase{"NoScheduler",
                    {"/C", "PRINT X.BAN"},
                    false,
                    {"PRINT: no print scheduler is running", "running CUPS scheduler",
                     "lpoptions -d NAME", "LPDEST=NAME", "lpoptions -p NAME -o"},
                    1,
                    {"CUPS_SERVER=/nonexistent/cups.sock"}},
        ComspecCase{"NoSuchDestination",
                    {"/C", "PRINT X.BAN"},
                    false,
                    {"PRINT: nosuch (LPDEST) is no printer or class the scheduler knows"},
                    1,
                    {"LPDEST=nosuch"}},
        ComspecCase{"UnknownCommand", {"/C", "DIR X.BAN"}, false, {"unknown command: DIR"}, 1},
        // What the user typed is shown as the shell would take it, never a control raw.
        ComspecCase{"FileMissingWithAControlInItsName",
                    {"/C", "PRINT \x1b[2J.BAN"},
                    false,
                    {"PRINT: ''$'\\033''[2J.BAN': No such file or directory"},
                    1},
        ComspecCase{"UnknownCommandWithAControl",
                    {"/C", "\x1b]0;x\a"},
                    false,
                    {"unknown command: ''$'\\033'']0;X'$'\\a'"},
                    1},
        ComspecCase{"PrintWithoutFile", {"/C", "PRINT"}, false, {"no file"}, 1},
        ComspecCase{"NoRunSwitch",
                    {"PRINT X.BAN"},
                    false,
                    {"orivane-comspec: unknown switch 'PRINT X.BAN'",
                     "\nTry 'orivane-comspec --help' for more information.\n"},
                    2},
        ComspecCase{"NoArguments",
                    {},
                    false,
                    {"orivane-comspec: no command line",
                     "\nTry 'orivane-comspec --help' for more information.\n"},
                    2}),
    [](const auto& instance) { return std::string(instance.param.name); });

// --help and --version answer on standard output and end with status 0, in the GNU forms: the
// usage first, and the version, the copyright and the licence lines that orivane prints too.
TEST(ComspecInformation, HelpAndVersionInTheGnuForms) {
  const support::ProgramResult help = support::RunProgram({kComspec, "--help"}, {}, "/");
  EXPECT_EQ(help.exitStatus, 0) << help.output;
  EXPECT_TRUE(help.output.starts_with("Usage: orivane-comspec /C COMMAND [ARGUMENT]...\n"))
      << help.output;
  for (const char* part : {"--help", "--version", "PRINT FILE", "man orivane-comspec"}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part << " in: " << help.output;
  }
  std::size_t start = 0;
  for (std::size_t end; (end = help.output.find('\n', start)) != std::string::npos;) {
    EXPECT_LE(end - start, 79u) << help.output.substr(start, end - start);
    start = end + 1;
  }

  const support::ProgramResult version = support::RunProgram({kComspec, "--version"});
  const support::ProgramResult orivanes =
      support::RunProgram({std::string(ORIVANE_BUILD_DIR) + "/orivane", "--version"});
  EXPECT_EQ(version.exitStatus, 0) << version.output;
  ASSERT_TRUE(orivanes.output.starts_with("orivane ")) << orivanes.output;
  EXPECT_EQ(version.output, "orivane-comspec" + orivanes.output.substr(7));
  EXPECT_NE(version.output.find("\nCopyright (C) 2"), std::string::npos) << version.output;
}

// File names are only ever names: the job is titled with the name as typed, whatever it holds.
TEST_F(Comspec, NamesAreTakenAsTheyAre) {
  for (const std::string name : {"-d.BAN", "$(id);*", "x.ban"}) {
    support::WriteFile(work_.Path() / name, "banner\r\n");
    const std::size_t before = Documents();
    const support::ProgramResult result = Run({"/C", "PRINT " + name});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(Documents(), before + 1) << name;
  }
}

// Where the text is asked for, every byte of the banner file is its glyph, in UTF-8.
TEST_F(Comspec, TheTextIsUtf8WithEveryByteItsGlyph) {
  // Fills of the PC's block and control characters, an as-entered accent, and a zero byte.
  const std::string banner = std::string("\xDB\xB0\xB1\xB2\x01\x02\x09\x0A\x0C\x0D\x7F\x82", 12) +
                             std::string("\0#", 2) + "\r\n\r\n";
  support::WriteFile(work_.Path() / "G.BAN", banner);
  const support::ProgramResult result =
      Run({"/C", "PRINT G.BAN"}, "raw", {"ORIVANE_PRINT_AS=text"});
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(scheduler_->LastDocument(),
            "\u2588\u2591\u2592\u2593\u263A\u263B\u25CB\u25D9\u2640\u266A\u2302\u00E9 #\n\n");
  EXPECT_EQ(support::ReadFile(work_.Path() / "G.BAN"), banner);
}

TEST_F(Comspec, LeavesNoFileBehindInTheTemporaryDirectory) {
  support::WriteFile(work_.Path() / "B.BAN", "#\r\n\r\n");
  for (const std::string queue : {"raw", "pdfA4", "text"}) {
    const support::ProgramResult result = Run({"/C", "PRINT B.BAN"}, queue);
    EXPECT_EQ(result.exitStatus, 0) << result.output;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work_.Path())) {
    left.push_back(entry.path().filename());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"B.BAN", "F.BAN", "X.BAN"}));
}

// The companion prints through the same code as orivane -p: the PDF where the queue takes one.
TEST_F(Comspec, APdfQueueGetsThePicture) {
  support::WriteFile(work_.Path() / "B.BAN", "#\r\n\r\n");
  const support::ProgramResult result = Run({"/C", "PRINT B.BAN"}, "pdfA4");
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_NE(Unwrapped(result.output).find("PRINT: sent to pdfA4 as job pdfA4-"), std::string::npos)
      << result.output;
  EXPECT_TRUE(scheduler_->LastDocument().starts_with("%PDF-"));
}

}  // namespace
}  // namespace orivane
