// The scripting mode's --print: the banner goes to lp (a stand-in first on PATH) through the
// spooler code orivane-comspec uses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/ScriptProcess.h"
#include "support/FakePicture.h"
#include "support/Files.h"
#include "support/HungProgram.h"
#include "support/PrintText.h"
#include "support/ScopedEnv.h"
#include "support/SpoolerSignals.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::AsPrintText;
using support::ReadFile;
using support::ScriptEnd;
using support::TemporaryDirectory;
using support::WriteFile;

class ScriptPrint : public testing::Test {
 protected:
  // lp notes its arguments, the text it was given and the printer the environment names for it,
  // then ends with `status`.
  void FakeLp(int status) {
    std::filesystem::create_directories(bin_);
    WriteFile(bin_ / "lp",
              "#!/bin/sh\n"
              "out='" +
                  record_.string() +
                  "'\n"
                  ": > \"$out/args\"\n"
                  "for arg in \"$@\"; do printf '%s\\n' \"$arg\" >> \"$out/args\"; done\n"
                  "for last in \"$@\"; do :; done\n"
                  "cat \"$last\" > \"$out/printed\"\n"
                  "printf '%s\\n' \"LPDEST ${LPDEST-unset}\" \"PRINTER ${PRINTER-unset}\" > "
                  "\"$out/env\"\n"
                  "echo 'request id is PRN-1 (1 file(s))'\n"
                  "exit " +
                  std::to_string(status) + "\n",
              0755);
    WriteFile(bin_ / "lpstat", "#!/bin/sh\necho 'no system default destination'\n", 0755);
    WriteFile(bin_ / "lpoptions", "#!/bin/sh\nexit 1\n", 0755);
  }

  // The stand-ins first on PATH, and the passing file in the test's directory.
  support::EnvChanges Environment() const {
    const char* path = std::getenv("PATH");
    return {"PATH=" + bin_.string() + ":" + (path ? path : "/usr/bin"),
            "TMPDIR=" + dir_.Path().string()};
  }

  ScriptEnd Orivane(std::vector<std::string> args) {
    return support::RunScriptProcess({.args = std::move(args), .env = Environment()});
  }

  void SetUp() override { std::filesystem::create_directories(record_); }

  TemporaryDirectory dir_;
  const std::filesystem::path bin_ = dir_.Path() / "bin";
  const std::filesystem::path record_ = dir_.Path() / "record";
};

TEST_F(ScriptPrint, PrintAloneWritesNothingToStandardOutput) {
  FakeLp(0);
  const ScriptEnd end = Orivane({"-p", "-f", "#", "Hi"});
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(end.out.find("\r\n"), std::string::npos) << "no banner on standard output";
  EXPECT_EQ(ReadFile(record_ / "printed"),
            AsPrintText(support::RunScriptProcess({.args = {"-f", "#", "Hi"}}).out));
  const std::string args = ReadFile(record_ / "args");
  EXPECT_TRUE(args.starts_with("-t\n")) << args;
  EXPECT_NE(args.find("\n-o\ndocument-format=text/plain\n"), std::string::npos) << args;
  EXPECT_TRUE(args.ends_with("\n--\n/dev/stdin\n")) << args;
  EXPECT_EQ(args.find("\n-d\n"), std::string::npos) << args;
  // Its passing file is gone again.
  std::size_t left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    left += entry.path().filename().string().starts_with("orivane-");
  }
  EXPECT_EQ(left, 0u);
}

// What the developer running the tests has exported is theirs: a set the scripting mode would
// refuse, or a printer of theirs for lp, never reaches the run.
TEST_F(ScriptPrint, TheDevelopersOwnSettingsDoNotReachTheRun) {
  const support::ScopedEnv charset("ORIVANE_CHARSET", "ISO-2022-JP");
  const support::ScopedEnv destination("LPDEST", "developers-queue");
  const support::ScopedEnv printer("PRINTER", "developers-printer");
  FakeLp(0);
  const ScriptEnd end = Orivane({"-p", "Hi"});
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(ReadFile(record_ / "env"), "LPDEST unset\nPRINTER unset\n");
}

TEST_F(ScriptPrint, WithAFileAndADestinationTheFileIsWrittenAndPrintedThere) {
  FakeLp(0);
  const std::string file = dir_ / "hi.ban";
  const ScriptEnd end =
      Orivane({"--print", "--destination=PDF", "-o", file, "-f", "\xE2\x96\x88", "Hi"});
  EXPECT_EQ(end.status, 0) << end.err;
  const std::string banner = ReadFile(file);
  EXPECT_NE(banner.find('\xDB'), std::string::npos) << "the file is code page 437";
  std::string printed = AsPrintText(banner);
  for (std::size_t at; (at = printed.find('\xDB')) != std::string::npos;) {
    printed.replace(at, 1, "\xE2\x96\x88");
  }
  EXPECT_EQ(ReadFile(record_ / "printed"), printed);
  const std::string args = ReadFile(record_ / "args");
  EXPECT_TRUE(args.starts_with("-t\n" + file + "\n")) << args;
  EXPECT_NE(args.find("\n-d\nPDF\n"), std::string::npos) << "the printer is lp's -d: " << args;
  EXPECT_TRUE(args.ends_with("\n--\n/dev/stdin\n")) << args;
}

TEST_F(ScriptPrint, DashAsTheOutputPrintsAndWritesToStandardOutput) {
  FakeLp(0);
  const ScriptEnd end = Orivane({"-p", "-o", "-", "Hi"});
  EXPECT_EQ(end.status, 0) << end.err;
  const std::string banner = support::RunScriptProcess({.args = {"Hi"}}).out;
  EXPECT_TRUE(end.out.starts_with(banner)) << "the banner, then lp's answer";
  EXPECT_EQ(ReadFile(record_ / "printed"), AsPrintText(banner));
}

// The banner printed is the banner rendered, never what the output gives back when it is read:
// a device that reads as endless zeros, a FIFO whose reader has what was written, the standard
// output. The job is still titled after the output. A limit on the size of files keeps a
// spooler that reads the output back from filling the disk.
struct OutputCase {
  const char* name;
  const char* output;  // "FIFO": one in the test's directory, its reader open
  const char* text;
};

class ScriptPrintOutputs : public ScriptPrint, public testing::WithParamInterface<OutputCase> {};

TEST_P(ScriptPrintOutputs, PrintTheBannerRenderedNotWhatTheOutputHolds) {
  const OutputCase& c = GetParam();
  FakeLp(0);
  std::string output = c.output;
  int reader = -1;
  if (output == "FIFO") {
    output = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
    reader = ::open(output.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
  }
  const ScriptEnd end = support::RunScriptProcess({.args = {"-p", "-f", "#", "-o", output, c.text},
                                                   .env = Environment(),
                                                   .fileSizeLimit = 1 << 20});
  const std::string banner = support::RunScriptProcess({.args = {"-f", "#", c.text}}).out;
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(ReadFile(record_ / "printed"), AsPrintText(banner));
  EXPECT_TRUE(ReadFile(record_ / "args").starts_with("-t\n" + output + "\n"))
      << ReadFile(record_ / "args");
  if (reader >= 0) {
    char buffer[65536];
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), banner)
        << "the FIFO's reader has the banner";
    ::close(reader);
  }
  if (output == "/dev/stdout") {
    EXPECT_TRUE(end.out.starts_with(banner));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("orivane-")) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptPrintOutputs,
                         testing::Values(OutputCase{"Zeros", "/dev/zero", "Hi"},
                                         OutputCase{"FullDeviceEmptyBanner", "/dev/full", ""},
                                         OutputCase{"Fifo", "FIFO", "Hi"},
                                         OutputCase{"DevNull", "/dev/null", "Hi"},
                                         OutputCase{"StandardOutput", "/dev/stdout", "Hi"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The spooler's questions have a bound: a program that does not answer within a few seconds, or
// says more than an answer can be, is given up, and the banner goes out with the text filter's
// own layout and a warning that says why. The program asked is not left running.
struct QuestionCase {
  const char* name;
  const char* lpstat;     // the script's body after it has noted its process number
  const char* lpoptions;  // likewise
  const char* warning;
};

class ScriptPrintQuestions : public ScriptPrint,
                             public testing::WithParamInterface<QuestionCase> {};

TEST_P(ScriptPrintQuestions, AreGivenUpAndTheFiltersLayoutIsUsed) {
  const QuestionCase& c = GetParam();
  FakeLp(0);
  const std::string noted = "echo $$ > '" + (dir_ / "asked.pid") + "'\n";
  WriteFile(bin_ / "lpstat", "#!/bin/sh\n" + noted + c.lpstat, 0755);
  WriteFile(bin_ / "lpoptions", "#!/bin/sh\n" + noted + c.lpoptions, 0755);

  const ScriptEnd end = Orivane({"-p", "Hi"});

  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_NE(end.err.find(std::string("orivane: ") + c.warning), std::string::npos) << end.err;
  EXPECT_EQ(ReadFile(record_ / "args"),
            "-t\norivane: Hi\n-o\ndocument-format=text/plain\n--\n/dev/stdin\n");
  EXPECT_EQ(ReadFile(record_ / "printed"),
            AsPrintText(support::RunScriptProcess({.args = {"Hi"}}).out));
  pid_t asked = 0;
  std::ifstream(dir_ / "asked.pid") >> asked;
  ASSERT_GT(asked, 0);
  EXPECT_FALSE(support::StillRuns(asked));
  if (support::StillRuns(asked)) ::kill(asked, SIGKILL);
}

constexpr char kNamesOffice[] = "echo 'system default destination: office'\n";
constexpr char kA4[] =
    "if [ \"$3\" = -l ]; then echo 'PageSize/Media Size: *A4'; else echo copies=1; fi\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptPrintQuestions,
    testing::Values(QuestionCase{"LpstatHangs", "exec sleep 60\n", kA4,
                                 "lpstat -d gave no answer within 3 s"},
                    QuestionCase{"LpoptionsHangs", kNamesOffice, "exec sleep 60\n",
                                 "lpoptions -p gave no answer within 3 s"},
                    QuestionCase{"DriverListingHangs", kNamesOffice,
                                 "[ \"$3\" = -l ] && exec sleep 60\necho copies=1\n",
                                 "lpoptions -l gave no answer within 3 s"},
                    QuestionCase{"LpoptionsSaysTooMuch", kNamesOffice,
                                 "printf media=; exec head -c 2000000 /dev/zero | tr '\\0' a\n",
                                 "lpoptions -p said more than 1 MB"},
                    QuestionCase{"LpoptionsNeverStops", kNamesOffice, "exec yes copies=1\n",
                                 "lpoptions -p said more than 1 MB"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Which way -p sends the banner: the PDF where the destination's driver takes one, unless
// --format=text or ORIVANE_PRINT_AS=text asks for the text (a banner file by its suffix still
// prints as the picture). Where this build cannot draw, the text goes, with a warning.
struct RouteCase {
  const char* name;
  std::vector<std::string> args;  // after -p
  support::EnvChanges env;
  bool picture;  // the picture is asked for
};

class ScriptPrintRoutes : public ScriptPrint, public testing::WithParamInterface<RouteCase> {};

TEST_P(ScriptPrintRoutes, SendThePictureUnlessTextIsAskedFor) {
  const RouteCase& c = GetParam();
  FakeLp(0);
  WriteFile(bin_ / "lpstat", std::string("#!/bin/sh\n") + kNamesOffice, 0755);
  WriteFile(bin_ / "lpoptions", std::string("#!/bin/sh\n") + kA4, 0755);
  std::vector<std::string> args{"-p"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  support::EnvChanges env = Environment();
  env.insert(env.end(), c.env.begin(), c.env.end());
  const ScriptEnd end = support::RunScriptProcess(
      {.args = args, .env = env, .workDir = dir_.Path().string()});
  EXPECT_EQ(end.status, 0) << end.err;
  const std::string lpArgs = ReadFile(record_ / "args");
  const std::string printed = ReadFile(record_ / "printed");
  std::string why;
  if (c.picture && support::DrawingWorks(why)) {
    EXPECT_NE(lpArgs.find("\n-o\ndocument-format=application/pdf\n--\n/dev/stdin\n"),
              std::string::npos)
        << lpArgs;
    EXPECT_TRUE(printed.starts_with("%PDF-"));
  } else {
    EXPECT_NE(lpArgs.find("\n-o\ndocument-format=text/plain\n"), std::string::npos) << lpArgs;
    EXPECT_FALSE(printed.starts_with("%PDF-"));
    const std::string fellBack =
        "orivane: the banner could not be drawn as a PDF: " + why + "; printing it as text\n";
    EXPECT_EQ(end.err.find(fellBack) != std::string::npos, c.picture) << end.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptPrintRoutes,
    testing::Values(RouteCase{"PictureByDefault", {"Hi"}, {}, true},
                    RouteCase{"PictureOfABanFile", {"-o", "HI.BAN", "Hi"}, {}, true},
                    RouteCase{"TextFormatAsksForText", {"--format=text", "Hi"}, {}, false},
                    RouteCase{"TextFormatWinsOverTheSetting",
                              {"--format=text", "Hi"},
                              {"ORIVANE_PRINT_AS=pdf"},
                              false},
                    RouteCase{"SettingAsksForText", {"Hi"}, {"ORIVANE_PRINT_AS=text"}, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The job's title is the banner file's name, or, with none, the program's name and the text's
// first 40 characters as their glyphs in UTF-8: never a control character, never a temporary path.
struct TitleCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> input;
  std::string title;
};

class ScriptPrintTitles : public ScriptPrint, public testing::WithParamInterface<TitleCase> {};

TEST_P(ScriptPrintTitles, NameTheFileOrTheText) {
  const TitleCase& c = GetParam();
  FakeLp(0);
  std::vector<std::string> args{"-p"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ScriptEnd end = support::RunScriptProcess(
      {.args = args, .input = c.input, .env = Environment(), .workDir = dir_.Path().string()});
  EXPECT_EQ(end.status, 0) << end.err;
  const std::string args_ = ReadFile(record_ / "args");
  EXPECT_TRUE(args_.starts_with("-t\n" + c.title + "\n-o\n")) << args_;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptPrintTitles,
    testing::Values(
        TitleCase{"OutputFile", {"-o", "HELLO.BAN", "Hello"}, std::nullopt, "HELLO.BAN"},
        TitleCase{"StandardOutput", {"-o", "-", "Hello"}, std::nullopt, "orivane: Hello"},
        TitleCase{"Text", {"Hi there"}, std::nullopt, "orivane: Hi there"},
        TitleCase{"FortyCharactersOfTheText",
                  {std::string(38, 'a') + "\xC3\xA9" + "\xE2\x96\x88" + "zzz"},
                  std::nullopt,
                  "orivane: " + std::string(38, 'a') + "\xC3\xA9" + "\xE2\x96\x88"},
        // Standard input's line ends are blanks by then.
        TitleCase{"ControlsAsTheirGlyphs", {}, std::string("a\x1b[2J\tb\r\nc\n"),
                  "orivane: a\xE2\x86\x90[2J\xE2\x97\x8B" "b c"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ScriptPrint, TheSpoolersRefusalIsPassedOn) {
  FakeLp(1);
  const ScriptEnd refused = Orivane({"-p", "Hi"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("orivane: the print spooler refused the job (lp exit status 1)"),
            std::string::npos)
      << refused.err;
  // Then what printing needs and how to list and choose a destination, as the companion says it.
  for (const char* guidance :
       {"\norivane: printing needs a running CUPS scheduler (lpstat -r)",
        "\norivane: the default one (lpstat -d; lpoptions -d NAME sets it) or LPDEST=NAME\n",
        "\norivane: lpstat -p lists printers; lpoptions -p NAME -o lpi=8 sets an option\n"}) {
    EXPECT_NE(refused.err.find(guidance), std::string::npos) << refused.err;
  }
}

// A TMPDIR that names no directory: the failure names it and says where it came from, and
// nothing is printed.
TEST_F(ScriptPrint, NoTemporaryFileNamesTmpdirAndItsPath) {
  FakeLp(0);
  const std::string missing = dir_ / "no such dir";
  support::EnvChanges env = Environment();
  env.back() = "TMPDIR=" + missing;
  const ScriptEnd end = support::RunScriptProcess({.args = {"-p", "Hi"}, .env = env});
  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.err.find("orivane: no temporary file for printing could be made in '" + missing +
                         "' (TMPDIR): No such file or directory"),
            std::string::npos)
      << end.err;
  EXPECT_FALSE(std::filesystem::exists(record_ / "args"));
}

TEST_F(ScriptPrint, NoLpIsAFailure) {
  std::filesystem::create_directories(bin_);
  const ScriptEnd end = support::RunScriptProcess(
      {.args = {"-p", "Hi"}, .env = {"PATH=" + bin_.string(), "TMPDIR=" + dir_.Path().string()}});
  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.err.find("lp was not found"), std::string::npos) << end.err;
}

// Ctrl+C, SIGTERM or SIGHUP while the spooler's programs run: each is passed on, the run ends by
// it, and nothing of it is left, neither a program nor a file.
class ScriptPrintSignals : public testing::TestWithParam<support::HungSpooler> {};

TEST_P(ScriptPrintSignals, ArePassedOnAndEndTheRunLeavingNothing) {
  TemporaryDirectory dir;
  support::ExpectSignalPassedOn({ORIVANE_BINARY, "-p", "Hi"}, GetParam(), dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptPrintSignals, testing::ValuesIn(support::kHungSpoolers),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
