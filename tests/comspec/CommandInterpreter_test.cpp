// The command interpreter that ships for COMSPEC, run as a program with a stand-in lp (and, where
// a case needs them, lpoptions and lpstat) on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/FakePicture.h"
#include "support/SpoolerSignals.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";

// What lp is given besides the layout: the title, and the format said outright.
std::string LpArguments(const std::string& title) {
  return "-t\n" + title + "\n-o\ndocument-format=text/plain\n";
}

// The file lp is given, after the layout: the text, as lp's standard input.
constexpr char kTextFile[] = "--\n/dev/stdin\n";

// A directory with the stand-in programs, the only one on PATH, so a real lp on this machine is
// never reached.
class StandIns {
 public:
  enum class Spooler { Missing, Takes, Refuses };

  StandIns() { std::filesystem::create_directory(dir / "bin"); }

  // lp notes its arguments, one a line, and what it reads from the file named last.
  void InstallLp(Spooler spooler) {
    if (spooler == Spooler::Missing) return;
    const bool takes = spooler == Spooler::Takes;
    support::WriteFile(dir / "bin/lp",
                       "#!/bin/sh\n"
                       ": > '" +
                           dir / "lp-args" +
                           "'\n"
                           "for arg in \"$@\"; do printf '%s\\n' \"$arg\" >> '" +
                           dir / "lp-args" + "'; done\n" + "/bin/cat > '" + dir / "lp-input" +
                           "'\n" + "[ -n \"$TMPDIR\" ] && /bin/ls -A \"$TMPDIR\" > '" +
                           dir / "lp-tmp" + "'\n" +
                           (takes ? "echo 'request id is fake-7 (1 file(s))'\nexit 0\n"
                                  : "echo 'lp: Error - No default destination.' >&2\nexit 1\n"),
                       0755);
  }

  // The scheduler's default destination as lpstat -d says it, and what lpoptions says of that
  // destination (its options set, and its driver's options with -l); of any other it knows
  // nothing.
  void InstallDestination(const std::string& name, const std::string& options,
                          const std::string& driverOptions) {
    support::WriteFile(dir / "bin/lpstat",
                       "#!/bin/sh\n"
                       "[ \"$1\" = -d ] && [ \"$LC_ALL\" = C ] || exit 1\n"
                       "echo 'system default destination: " +
                           name + "'\n",
                       0755);
    support::WriteFile(dir / "bin/lpoptions",
                       "#!/bin/sh\n"
                       "[ \"$1\" = -p ] && [ \"$2\" = '" +
                           name +
                           "' ] || exit 1\n"
                           "if [ \"$3\" = -l ]; then printf '%s\\n' '" +
                           driverOptions + "'; else printf '%s\\n' '" + options + "'; fi\n",
                       0755);
  }

  support::ProgramResult Run(const std::vector<std::string>& arguments,
                             const support::EnvChanges& env = {}) {
    std::vector<std::string> argv{kComspec};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The text route, whose layout these cases check; a case may ask for another.
    support::EnvChanges all{"PATH=" + dir / "bin", "ORIVANE_PRINT_AS=text"};
    all.insert(all.end(), env.begin(), env.end());
    return support::RunProgram(argv, all, dir.Path().string());
  }

  support::TemporaryDirectory dir;
};

using Spooler = StandIns::Spooler;

using support::Unwrapped;

struct ComspecCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program name
  Spooler spooler;
  const char* lpArguments;         // what lp got, one per line; nullptr when it must not run
  std::vector<std::string> shown;  // parts of what the user sees
  int exitStatus;
};

class ComspecTest : public testing::TestWithParam<ComspecCase> {
 protected:
  void SetUp() override {
    support::WriteFile(standIns.dir / "X.BAN", "banner\r\n");
    ::mkfifo((standIns.dir / "F.BAN").c_str(), 0600);
  }
  StandIns standIns;
};

TEST_P(ComspecTest, RunsTheCommandOrSaysWhyNot) {
  const ComspecCase& c = GetParam();
  standIns.InstallLp(c.spooler);
  const support::ProgramResult result = standIns.Run(c.arguments);

  EXPECT_EQ(result.exitStatus, c.exitStatus) << result.output;
  // Nothing the interpreter says reaches the last column of the 80-column screen it runs on, and
  // every message of it names the interpreter, so that under the interactive run's screen it is
  // told from lp's own lines; a long one goes on in indented lines.
  std::size_t start = 0;
  bool named = false;
  for (std::size_t end; (end = result.output.find('\n', start)) != std::string::npos;) {
    const std::string line = result.output.substr(start, end - start);
    EXPECT_LE(line.size(), 79u) << line;
    const bool lps = line.starts_with("request id is ") || line.starts_with("lp: ");
    const bool goesOn = named && line.starts_with("  ") && line.size() > 2 && line[2] != ' ';
    EXPECT_TRUE(lps || goesOn || line.starts_with("orivane-comspec: ") ||
                line == "Try 'orivane-comspec --help' for more information.")
        << line;
    named = !lps && (goesOn || line.starts_with("orivane-comspec: "));
    start = end + 1;
  }
  const std::string unwrapped = Unwrapped(result.output);
  for (const std::string& part : c.shown) {
    EXPECT_NE(unwrapped.find(part), std::string::npos) << part << " in: " << result.output;
  }
  if (c.lpArguments) {
    EXPECT_EQ(support::ReadFile(standIns.dir / "lp-args"), c.lpArguments);
  } else {
    EXPECT_FALSE(std::filesystem::exists(standIns.dir / "lp-args"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComspecTest,
    testing::Values(
        ComspecCase{"LineAsOneArgument",
                    {"/C", "PRINT X.BAN"},
                    Spooler::Takes,
                    "-t\nX.BAN\n-o\ndocument-format=text/plain\n--\n/dev/stdin\n",
                    {"request id is fake-7"},
                    0},
        ComspecCase{"LineAsSeveralArguments",
                    {"/C", "PRINT", "X.BAN"},
                    Spooler::Takes,
                    "-t\nX.BAN\n-o\ndocument-format=text/plain\n--\n/dev/stdin\n",
                    {"request id is fake-7"},
                    0},
        ComspecCase{"LowerCase",
                    {"/c", "print  X.BAN"},
                    Spooler::Takes,
                    "-t\nX.BAN\n-o\ndocument-format=text/plain\n--\n/dev/stdin\n",
                    {"request id"},
                    0},
        ComspecCase{"FileMissing",
                    {"/C", "PRINT NONE.BAN"},
                    Spooler::Takes,
                    nullptr,
                    {"PRINT: NONE.BAN: No such file or directory"},
                    1},
        // Only a regular file is read: a FIFO without a writer would hold the interpreter for
        // ever, a device that reads without end would fill the disk.
        ComspecCase{"FifoRefused",
                    {"/C", "PRINT F.BAN"},
                    Spooler::Takes,
                    nullptr,
                    {"PRINT: F.BAN: not printed: it is a FIFO, not a regular file"},
                    1},
        ComspecCase{"DeviceRefused",
                    {"/C", "PRINT /dev/zero"},
                    Spooler::Takes,
                    nullptr,
                    {"PRINT: /dev/zero: not printed: it is a device, not a regular file"},
                    1},
        ComspecCase{"SpoolerMissing",
                    {"/C", "PRINT X.BAN"},
                    Spooler::Missing,
                    nullptr,
                    {"install cups-client"},
                    1},
        // lp's own reason stays on screen, and the interpreter says what it means and what
        // printing needs.
        ComspecCase{"SpoolerRefuses",
                    {"/C", "PRINT X.BAN"},
                    Spooler::Refuses,
                    "-t\nX.BAN\n-o\ndocument-format=text/plain\n--\n/dev/stdin\n",
                    {"No default destination.", "refused", "running CUPS scheduler",
                     "lpoptions -d NAME", "LPDEST=NAME", "lpoptions -p NAME -o"},
                    1},
        ComspecCase{"UnknownCommand",
                    {"/C", "DIR X.BAN"},
                    Spooler::Takes,
                    nullptr,
                    {"unknown command: DIR"},
                    1},
        // What the user typed is shown as the shell would take it, never a control raw.
        ComspecCase{"FileMissingWithAControlInItsName",
                    {"/C", "PRINT \x1b[2J.BAN"},
                    Spooler::Takes,
                    nullptr,
                    {"PRINT: ''$'\\033''[2J.BAN': No such file or directory"},
                    1},
        ComspecCase{"UnknownCommandWithAControl",
                    {"/C", "\x1b]0;x\a"},
                    Spooler::Takes,
                    nullptr,
                    {"unknown command: ''$'\\033'']0;X'$'\\a'"},
                    1},
        ComspecCase{"PrintWithoutFile", {"/C", "PRINT"}, Spooler::Takes, nullptr, {"no file"}, 1},
        ComspecCase{"NoRunSwitch",
                    {"PRINT X.BAN"},
                    Spooler::Takes,
                    nullptr,
                    {"orivane-comspec: unknown switch 'PRINT X.BAN'",
                     "\nTry 'orivane-comspec --help' for more information.\n"},
                    2},
        ComspecCase{"NoArguments",
                    {},
                    Spooler::Takes,
                    nullptr,
                    {"orivane-comspec: no command line",
                     "\nTry 'orivane-comspec --help' for more information.\n"},
                    2}),
    [](const auto& instance) { return std::string(instance.param.name); });

// --help and --version answer on standard output and end with status 0, in the GNU forms: the
// usage first, and the version, the copyright and the licence lines that orivane prints too.
TEST(ComspecInformation, HelpAndVersionInTheGnuForms) {
  StandIns standIns;
  const support::ProgramResult help = standIns.Run({"--help"});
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
  EXPECT_EQ(support::RunProgram({kComspec, "--help"}, {}, "/").exitStatus, 0);

  const support::ProgramResult version = standIns.Run({"--version"});
  const support::ProgramResult orivanes =
      support::RunProgram({std::string(ORIVANE_BUILD_DIR) + "/orivane", "--version"});
  EXPECT_EQ(version.exitStatus, 0) << version.output;
  ASSERT_TRUE(orivanes.output.starts_with("orivane ")) << orivanes.output;
  EXPECT_EQ(version.output, "orivane-comspec" + orivanes.output.substr(7));
  EXPECT_NE(version.output.find("\nCopyright (C) 2"), std::string::npos) << version.output;
}

// File names are only ever names: the title is the name as typed, whatever it holds.
TEST(ComspecNames, ReachLpAsTheTitleUnchanged) {
  for (const std::string name : {"-d.BAN", "$(id);*", "x.ban"}) {
    StandIns standIns;
    standIns.InstallLp(Spooler::Takes);
    support::WriteFile(standIns.dir / name, "banner\r\n");
    const support::ProgramResult result = standIns.Run({"/C", "PRINT " + name});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(support::ReadFile(standIns.dir / "lp-args"), LpArguments(name) + kTextFile);
  }
}

TEST(ComspecText, LpReadsTheBannerAsUtf8WithEveryByteItsGlyph) {
  StandIns standIns;
  standIns.InstallLp(Spooler::Takes);
  // Fills of the PC's block and control characters, an as-entered accent, and a zero byte.
  const std::string banner = std::string("\xDB\xB0\xB1\xB2\x01\x02\x09\x0A\x0C\x0D\x7F\x82", 12) +
                             std::string("\0#", 2) + "\r\n\r\n";
  support::WriteFile(standIns.dir / "G.BAN", banner);

  const support::ProgramResult result = standIns.Run({"/C", "PRINT G.BAN"});

  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(support::ReadFile(standIns.dir / "lp-input"),
            "\u2588\u2591\u2592\u2593\u263A\u263B\u25CB\u25D9\u2640\u266A\u2302\u00E9 #\n\n");
  EXPECT_EQ(support::ReadFile(standIns.dir / "G.BAN"), banner);
}

TEST(ComspecText, LeavesNoFileBehindInTheTemporaryDirectory) {
  StandIns standIns;
  standIns.InstallLp(Spooler::Takes);
  std::filesystem::create_directory(standIns.dir / "tmp");
  support::WriteFile(standIns.dir / "B.BAN", "#\r\n\r\n");

  const support::ProgramResult result =
      standIns.Run({"/C", "PRINT B.BAN"}, {"TMPDIR=" + standIns.dir / "tmp"});

  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(support::ReadFile(standIns.dir / "lp-input"), "#\n\n");
  // Not even while lp reads it: the text has no name by then.
  EXPECT_EQ(support::ReadFile(standIns.dir / "lp-tmp"), "");
  EXPECT_TRUE(std::filesystem::is_empty(standIns.dir / "tmp"));
}

// Twenty letters of scale 3, as the banner writes them.
std::string Scale3Banner() {
  std::string block;
  for (int line = 0; line < 24; ++line) block += std::string(72, '\xDB') + "\r\n";
  block += "\r\n";
  std::string banner;
  for (int letter = 0; letter < 20; ++letter) banner += block;
  return banner;
}

struct LayoutCase {
  const char* name;
  support::EnvChanges env;
  const char* destination;  // as the stand-ins know it
  const char* options;      // what lpoptions -p says is set
  const char* driver;       // what lpoptions -p -l says
  const char* layout;       // the layout lp is given, one argument a line
};

class ComspecLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ComspecLayout, FollowsTheDestinationsPageAndKeepsItsOptions) {
  const LayoutCase& c = GetParam();
  StandIns standIns;
  standIns.InstallLp(Spooler::Takes);
  standIns.InstallDestination(c.destination, c.options, c.driver);
  support::WriteFile(standIns.dir / "B.BAN", Scale3Banner());

  const support::ProgramResult result = standIns.Run({"/C", "PRINT B.BAN"}, c.env);

  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(support::ReadFile(standIns.dir / "lp-args"),
            LpArguments("B.BAN") + c.layout + kTextFile);
}

constexpr char kA4Driver[] = "PageSize/Media Size: Letter *A4";
constexpr char kLetterDriver[] = "PageSize/Media Size: *Letter A4";

INSTANTIATE_TEST_SUITE_P(
    Cases, ComspecLayout,
    testing::Values(
        // Two letters of 25 lines to an A4 page, the lines spread to fill it, centred across.
        LayoutCase{"SchedulersDefaultOnA4",
                   {},
                   "office",
                   "copies=1",
                   kA4Driver,
                   "-o\ncpi=10\n-o\npage-left=36.5\n-o\npage-right=36.5\n"
                   "-o\nlpi=4.72\n-o\npage-top=36\n-o\npage-bottom=36\n"},
        LayoutCase{"LetterFromTheDriver",
                   {},
                   "office",
                   "copies=1",
                   kLetterDriver,
                   "-o\ncpi=10\n-o\npage-left=45\n-o\npage-right=45\n"
                   "-o\nlpi=5.05\n-o\npage-top=36\n-o\npage-bottom=36\n"},
        LayoutCase{"TheUsersMedia",
                   {},
                   "office",
                   "copies=1 media=Letter",
                   kA4Driver,
                   "-o\ncpi=10\n-o\npage-left=45\n-o\npage-right=45\n"
                   "-o\nlpi=5.05\n-o\npage-top=36\n-o\npage-bottom=36\n"},
        LayoutCase{"LpdestNamesIt",
                   {"LPDEST=hall"},
                   "hall",
                   "copies=1",
                   kA4Driver,
                   "-o\ncpi=10\n-o\npage-left=36.5\n-o\npage-right=36.5\n"
                   "-o\nlpi=4.72\n-o\npage-top=36\n-o\npage-bottom=36\n"},
        LayoutCase{"PrinterNamesIt",
                   {"PRINTER=hall"},
                   "hall",
                   "copies=1",
                   kA4Driver,
                   "-o\ncpi=10\n-o\npage-left=36.5\n-o\npage-right=36.5\n"
                   "-o\nlpi=4.72\n-o\npage-top=36\n-o\npage-bottom=36\n"},
        // PRINTER=lp is the placeholder some systems set, not a destination.
        LayoutCase{"PrinterLpNamesNone",
                   {"PRINTER=lp"},
                   "office",
                   "copies=1",
                   kA4Driver,
                   "-o\ncpi=10\n-o\npage-left=36.5\n-o\npage-right=36.5\n"
                   "-o\nlpi=4.72\n-o\npage-top=36\n-o\npage-bottom=36\n"},
        // The user's pitch is kept; the margins make it whole letters, three to a page.
        LayoutCase{"TheUsersLpi",
                   {},
                   "office",
                   "lpi=8 cpi=10",
                   kA4Driver,
                   "-o\npage-left=36.5\n-o\npage-right=36.5\n"
                   "-o\npage-top=81.25\n-o\npage-bottom=81.25\n"},
        // A page the interpreter cannot tell: the filter's own layout.
        LayoutCase{"UnknownPage", {}, "office", "copies=1", "Duplex/2-Sided: *None", ""},
        LayoutCase{"UnknownDestination", {"LPDEST=gone"}, "office", "copies=1", kA4Driver, ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Which way the banner goes: a PDF where the destination's driver takes one, unless text is asked
// for; text where it has no driver. Where this build cannot draw the picture, the text goes
// instead, and a warning says why: the job is not lost.
struct RouteCase {
  const char* name;
  support::EnvChanges env;  // over ORIVANE_PRINT_AS=text
  const char* options;      // what lpoptions -p says is set
  const char* driver;       // what lpoptions -p -l says
  bool picture;             // the picture is asked for
  const char* warning;      // what the interpreter warns of besides, or nullptr
};

class ComspecRoute : public testing::TestWithParam<RouteCase> {};

TEST_P(ComspecRoute, IsThePictureWhereTheDriverTakesAPdf) {
  const RouteCase& c = GetParam();
  StandIns standIns;
  standIns.InstallLp(Spooler::Takes);
  standIns.InstallDestination("office", c.options, c.driver);
  support::WriteFile(standIns.dir / "B.BAN", Scale3Banner());

  const support::ProgramResult result = standIns.Run({"/C", "PRINT B.BAN"}, c.env);

  EXPECT_EQ(result.exitStatus, 0) << result.output;
  const std::string args = support::ReadFile(standIns.dir / "lp-args");
  std::string why;
  if (c.picture && support::DrawingWorks(why)) {
    EXPECT_EQ(args, "-t\nB.BAN\n-o\ndocument-format=application/pdf\n--\n/dev/stdin\n");
    EXPECT_TRUE(support::ReadFile(standIns.dir / "lp-input").starts_with("%PDF-"));
    EXPECT_EQ(result.output.find("could not be drawn"), std::string::npos) << result.output;
  } else {
    EXPECT_TRUE(args.starts_with(LpArguments("B.BAN"))) << args;
    const std::string input = support::ReadFile(standIns.dir / "lp-input");
    EXPECT_TRUE(!input.empty() && !input.starts_with("%PDF-")) << "text";
    const std::string fellBack =
        "PRINT: the banner could not be drawn as a PDF: " + why + "; printing it as text\n";
    EXPECT_EQ(Unwrapped(result.output).find(fellBack) != std::string::npos, c.picture)
        << result.output;
  }
  if (c.warning) {
    EXPECT_NE(Unwrapped(result.output).find(c.warning), std::string::npos) << result.output;
  }
}

constexpr char kRawOptions[] = "copies=1 printer-make-and-model='\\''Local Raw Printer'\\''";

INSTANTIATE_TEST_SUITE_P(
    Cases, ComspecRoute,
    testing::Values(
        RouteCase{"PictureByDefault", {"ORIVANE_PRINT_AS="}, "copies=1", kA4Driver, true, nullptr},
        RouteCase{
            "PictureAskedFor", {"ORIVANE_PRINT_AS=PDF"}, "copies=1", kA4Driver, true, nullptr},
        RouteCase{"TextAskedFor", {}, "copies=1", kA4Driver, false, nullptr},
        RouteCase{"UnknownSettingWarnedOfThenThePicture",
                  {"ORIVANE_PRINT_AS=txt"},
                  "copies=1",
                  kA4Driver,
                  true,
                  "PRINT: ORIVANE_PRINT_AS='txt' is neither pdf nor text: printing the banner as "
                  "a PDF\n"},
        // A raw queue lists no driver options.
        RouteCase{"RawQueueGetsText", {"ORIVANE_PRINT_AS="}, kRawOptions, "", false, nullptr}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Options set for the destination that the layout cannot compute with: lp still applies them (so
// none is given again), the interpreter says which it went without, and lays the banner out as
// it would without them. Twenty letters of 25 lines on A4 would be two letters a page.
struct OutOfRangeCase {
  const char* name;
  const char* options;  // what lpoptions -p says is set
  std::string layout;   // the layout lp is given, one argument a line
  const char* warning;
};

class ComspecOutOfRange : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(ComspecOutOfRange, AreTheUsersAndTheLayoutGoesWithoutThem) {
  const OutOfRangeCase& c = GetParam();
  StandIns standIns;
  standIns.InstallLp(Spooler::Takes);
  standIns.InstallDestination("office", c.options, kA4Driver);
  support::WriteFile(standIns.dir / "B.BAN", Scale3Banner());

  const support::ProgramResult result = standIns.Run({"/C", "PRINT B.BAN"});

  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(support::ReadFile(standIns.dir / "lp-args"),
            LpArguments("B.BAN") + c.layout + kTextFile);
  EXPECT_NE(Unwrapped(result.output)
                .find(std::string("PRINT: ") + c.warning + "; the layout goes without it\n"),
            std::string::npos)
      << result.output;
}

// The layout on A4 without options: across, then down.
const std::string kCpi = "-o\ncpi=10\n";
const std::string kSides = "-o\npage-left=36.5\n-o\npage-right=36.5\n";
const std::string kLpi = "-o\nlpi=4.72\n";
const std::string kEnds = "-o\npage-top=36\n-o\npage-bottom=36\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ComspecOutOfRange,
    testing::Values(
        OutOfRangeCase{"LpiNan", "lpi=nan", kCpi + kSides + kEnds, "lpi=nan is outside 1 to 100"},
        OutOfRangeCase{"LpiZero", "lpi=0", kCpi + kSides + kEnds, "lpi=0 is outside 1 to 100"},
        OutOfRangeCase{"LpiHuge", "lpi=1e300", kCpi + kSides + kEnds,
                       "lpi=1e300 is outside 1 to 100"},
        OutOfRangeCase{"CpiNegative", "cpi=-1", kSides + kLpi + kEnds,
                       "cpi=-1 is outside 1 to 100"},
        OutOfRangeCase{"LeftInfinite", "page-left=inf",
                       kCpi + "-o\npage-right=36.5\n" + kLpi + kEnds,
                       "page-left=inf is outside 0 to 297.5 points"},
        OutOfRangeCase{"TopHugelyNegative", "page-top=-1e300",
                       kCpi + kSides + kLpi + "-o\npage-bottom=36\n",
                       "page-top=-1e300 is outside 0 to 421 points"},
        // A size that is no sheet is passed over for the driver's A4.
        OutOfRangeCase{"MediaHuge", "media=Custom.1e300x1e300", kCpi + kSides + kLpi + kEnds,
                       "media=Custom.1e300x1e300 names no sheet of 1 to 1000 inches"},
        OutOfRangeCase{"MediaInfinite", "media=Custom.infxinf", kCpi + kSides + kLpi + kEnds,
                       "media=Custom.infxinf names no sheet of 1 to 1000 inches"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A signal that ends the interpreter while lp or one of its questions runs reaches that program
// too, and the interpreter waits for it: no lp is left behind with the terminal as its output.
class ComspecSignals : public testing::TestWithParam<support::HungSpooler> {};

TEST_P(ComspecSignals, ArePassedOnAndTheSpoolersProgramIsWaitedFor) {
  support::TemporaryDirectory dir;
  support::WriteFile(dir / "X.BAN", "#\r\n\r\n");
  support::ExpectSignalPassedOn({kComspec, "/C", "PRINT X.BAN"}, GetParam(), dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComspecSignals, testing::ValuesIn(support::kHungSpoolers),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
