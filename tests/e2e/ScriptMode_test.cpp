// The built orivane in its scripting mode: what it writes, where, and how it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/ScriptProcess.h"
#include "support/Files.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"
#include "version/Version.h"

namespace orivane {
namespace {

using support::ReadFile;
using support::RunScriptProcess;
using support::ScriptEnd;
using support::ScriptStart;
using support::TemporaryDirectory;

constexpr std::size_t kBlockAtScale1 = 8 * (24 + 24 + 2) + 2;      // one character's banner file
constexpr std::size_t kTextBlockAtScale1 = 8 * (24 + 24 + 1) + 1;  // the same as text, LF ends

// The banner file's bytes as the text format has them in a set where they are all ASCII.
std::string AsText(std::string ban) {
  for (std::size_t at; (at = ban.find("\r\n")) != std::string::npos;) ban.erase(at, 1);
  return ban;
}

// The banner with each `from` cell made `to`.
std::string Replaced(std::string banner, char from, const std::string& to) {
  std::string out;
  for (const char byte : banner) {
    if (byte == from) {
      out += to;
    } else {
      out += byte;
    }
  }
  return out;
}

ScriptEnd Orivane(std::vector<std::string> args, std::optional<std::string> input = std::nullopt) {
  return RunScriptProcess({.args = std::move(args), .input = std::move(input)});
}

TEST(ScriptText, ArgumentsAreJoinedByOneBlankAndBlanksInsideThemKept) {
  const ScriptEnd joined = Orivane({"a", "b  c"});
  ASSERT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(joined.out, Orivane({"a b  c"}).out);
  EXPECT_EQ(joined.out.size(), 6 * kTextBlockAtScale1);
  EXPECT_EQ(joined.err, "");
}

TEST(ScriptText, StandardInputLinesBecomeBlanksAndTheLastLineEndIsDropped) {
  const std::string expected = Orivane({"one two three"}).out;
  for (const char* input : {"one\ntwo\nthree\n", "one\r\ntwo\r\nthree\r\n", "one\ntwo\r\nthree"}) {
    const ScriptEnd read = Orivane({}, std::string(input));
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, expected) << testing::PrintToString(input);
  }
  // Only one line end is the last: an empty line before it is a blank.
  EXPECT_EQ(Orivane({}, std::string("a\n\n")).out, Orivane({"a "}).out);
}

TEST(ScriptText, EmptyTextIsAnEmptyBanner) {
  for (const ScriptEnd& end :
       {Orivane({""}), Orivane({}, std::string("")), Orivane({}, std::string("\n"))}) {
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, "");
  }
}

// Endless empty lines too: each but the last is a blank of the text.
TEST(ScriptText, EndlessInputEndsWithTheTooLongError) {
  for (const char* line : {"y\n", "\n", "\r\n"}) {
    const ScriptEnd end = RunScriptProcess({.endlessInput = true, .endlessLine = line});
    EXPECT_EQ(end.status, 1) << testing::PrintToString(line);
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, "orivane: the text is longer than 32767 bytes, the most a banner takes\n");
  }
}

TEST(ScriptText, TheLongestTextIsTaken) {
  const ScriptEnd end = Orivane({std::string(32767, '.')});
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(end.out.size(), 32767 * kTextBlockAtScale1);
  EXPECT_EQ(Orivane({"--format=ban", std::string(32767, '.')}).out.size(), 32767 * kBlockAtScale1);
  EXPECT_EQ(Orivane({std::string(32768, '.')}).status, 1);
}

TEST(ScriptText, ACharacterWithoutACp437FormIsNamedWithItsPositionAndNothingIsWritten) {
  TemporaryDirectory dir;
  // A character outside the Basic Multilingual Plane, which no bitmap font installed draws.
  const ScriptEnd end = Orivane({"-o", dir / "x.ban", "ab", "c\xF0\x9F\x98\x80"});
  EXPECT_EQ(end.status, 1);
  EXPECT_TRUE(
      end.err.starts_with("orivane: character 5 of the text, U+1F600 '\xF0\x9F\x98\x80', "
                          "has no form in code page 437"))
      << end.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.ban")) << "nothing is created";

  const ScriptEnd invalid = Orivane({}, std::string("ok\xFFok"));
  EXPECT_EQ(invalid.status, 1);
  EXPECT_EQ(invalid.out, "");
  EXPECT_NE(invalid.err.find("character 3 of the text (byte 0xFF) is not valid UTF-8"),
            std::string::npos)
      << invalid.err;
}

// Overlong forms, surrogates and values past U+10FFFF are no characters, in the text and as the
// fill: not an "A", a NUL fill or a line end.
TEST(ScriptText, OverlongFormsSurrogatesAndValuesPastTheLastAreNotUtf8) {
  const struct {
    std::string input;
    std::string error;
  } cases[] = {
      {"\xE0\x81\x81", "character 1 of the text (byte 0xE0) is not valid UTF-8"},
      {"a\xE0\x80\x8A"
       "b",
       "character 2 of the text (byte 0xE0) is not valid UTF-8"},
      {"\xED\xA0\x80", "character 1 of the text (byte 0xED) is not valid UTF-8"},
      {"\xF4\x90\x80\x80", "character 1 of the text (byte 0xF4) is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    const ScriptEnd end = Orivane({}, c.input);
    EXPECT_EQ(end.status, 1) << c.error;
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, "orivane: " + c.error + "\n");
  }
  const ScriptEnd nulFill = Orivane({"-f", "\xE0\x80\x80", "x"});
  EXPECT_EQ(nulFill.status, 2);
  EXPECT_TRUE(nulFill.err.starts_with(
      "orivane: the fill character ''$'\\340\\200\\200' is not valid UTF-8\n"))
      << nulFill.err;
}

TEST(ScriptText, ATextStartingWithADashFollowsDoubleDash) {
  EXPECT_EQ(Orivane({"-x"}).status, 2);
  const ScriptEnd end = Orivane({"--", "-x"});
  EXPECT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(end.out.size(), 2 * kTextBlockAtScale1);
}

TEST(ScriptFill, Utf8FillCharactersBecomeTheirCp437Bytes) {
  struct Case {
    const char* fill;
    char byte;
  } cases[] = {{"\xE2\x96\x88", '\xDB'},
               {"\xC3\xA9", '\x82'},
               {"\xE2\x98\xBA", '\x01'},
               {"\t", '\t'},
               {"#", '#'}};
  for (const Case& c : cases) {
    const ScriptEnd end = Orivane({"--format=ban", "-f", c.fill, "I"});
    ASSERT_EQ(end.status, 0) << end.err;
    std::string expected = Orivane({"--format=ban", "-f", "X", "I"}).out;
    for (char& byte : expected) {
      if (byte == 'X') byte = c.byte;
    }
    EXPECT_EQ(end.out, expected) << c.fill;
  }
}

TEST(ScriptOutput, DashIsStandardOutputAndAFileGetsTheSameBytes) {
  TemporaryDirectory dir;
  const std::string expected = Orivane({"-s", "2", "Hi"}).out;
  EXPECT_EQ(Orivane({"-o", "-", "-s", "2", "Hi"}).out, expected);
  support::WriteFile(dir / "old", std::string(100000, 'z'));
  const ScriptEnd toFile = Orivane({"--output", dir / "old", "-s2", "Hi"});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(ReadFile(dir / "old"), expected) << "emptied first, as > does";
  // The name as given: no upper-casing, no .BAN.
  EXPECT_EQ(Orivane({"-o", dir / "lower", "Hi"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "lower"));
}

TEST(ScriptOutput, AFileInADirectoryThatDoesNotExistIsAFailure) {
  TemporaryDirectory dir;
  const std::string name = dir / "missing/x.ban";
  const ScriptEnd end = Orivane({"-o", name, "Hi"});
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.err, "orivane: " + name + ": No such file or directory\n");
}

// A name is shown as the shell would take it back, and its control characters never reach the
// terminal raw.
TEST(ScriptOutput, AFileNameInAMessageIsQuotedAsTheShellWouldTakeIt) {
  TemporaryDirectory dir;
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"missing/x.ban", "missing/x.ban"},
      {"missing/a b", "'missing/a b'"},
      {"missing/\x1b[2J\x1b]0;t\a", "'missing/'$'\\033''[2J'$'\\033'']0;t'$'\\a'"},
  };
  for (const auto& c : cases) {
    const ScriptEnd end =
        RunScriptProcess({.args = {"-o", c.name, "Hi"}, .workDir = dir.Path().string()});
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.err, "orivane: " + c.shown + ": No such file or directory\n");
  }
}

// A file named by -o is made whole or not at all: a write that fails leaves none of it.
TEST(ScriptOutput, AFullDiskIsAFailureAndLeavesNoPartOfTheFile) {
  const ScriptEnd full = RunScriptProcess({.args = {"Hi"}, .outputPath = "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "orivane: standard output: No space left on device\n");

  TemporaryDirectory dir;
  const std::string name = dir / "part.ban";
  const ScriptEnd part = RunScriptProcess(
      {.args = {"-o", name, "-s", "3", std::string(100, 'W')}, .fileSizeLimit = 70000});
  EXPECT_EQ(part.status, 1);
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  EXPECT_EQ(part.err, "orivane: " + name + ": File too large (" + name + " is not created)\n");
}

TEST(ScriptOutput, AClosedPipeEndsItQuietly) {
  const ScriptEnd end =
      RunScriptProcess({.args = {"-s", "3", std::string(1000, 'W')}, .outputClosed = true});
  EXPECT_EQ(end.signal, SIGPIPE);
  EXPECT_EQ(end.err, "");
}

// The text format: each cell the glyph the screen shows, only CR LF a line end (LF now), so a
// TAB or LF fill is its glyph and cannot break a line; --format=ban is the banner file as it is.
TEST(ScriptFormat, TextIsGlyphsForEveryByteButCrLf) {
  const std::string ban = Orivane({"--format=ban", "-f", "\n", "-s", "1", "I"}).out;
  const ScriptEnd text = Orivane({"-f", "\n", "I"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::string expected;
  for (std::size_t i = 0; i < ban.size(); ++i) {
    if (ban.compare(i, 2, "\r\n") == 0) {
      expected += "\n";
      ++i;
    } else if (ban[i] == '\n') {
      expected += "\xE2\x97\x99";  // the glyph of byte 10
    } else {
      expected += ban[i];
    }
  }
  EXPECT_EQ(text.out, expected);
  EXPECT_EQ(Orivane({"--format", "text", "-f", "\n", "I"}).out, expected);
  EXPECT_EQ(ban, Replaced(Orivane({"--format=ban", "-f", "X", "I"}).out, 'X', "\n"));
}

// What `cat` shows of the text in each kind of locale: the glyphs in UTF-8, the set's own
// characters and the screen's stand-ins for what it lacks in Latin-1, ASCII in the C locale. The
// margin and every column are the banner file's.
struct LocaleCase {
  const char* name;
  std::vector<std::string> env;
  const char* fill;     // as typed in the locale's set
  std::string shownAs;  // what each fill cell is in the text
};

class ScriptTextLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(ScriptTextLocale, CatShowsWhatTheScreenWould) {
  const LocaleCase& c = GetParam();
  const ScriptEnd text = RunScriptProcess({.args = {"-s", "2", "-f", c.fill, "Hi"}, .env = c.env});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::string ban = Orivane({"--format=ban", "-s", "2", "-f", "X", "Hi"}).out;
  EXPECT_EQ(text.out, Replaced(AsText(ban), 'X', c.shownAs));
  TemporaryDirectory dir;
  const ScriptEnd toFile = RunScriptProcess(
      {.args = {"-o", dir / "hi.txt", "-s", "2", "-f", c.fill, "Hi"}, .env = c.env});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(ReadFile(dir / "hi.txt"), text.out) << "a file not named .BAN is the same text";
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ScriptTextLocale,
    testing::Values(
        LocaleCase{"Utf8Block", {"LANG=C.UTF-8"}, "\xE2\x96\x88", "\xE2\x96\x88"},
        LocaleCase{"Utf8Smiley", {"LANG=C.UTF-8"}, "\xE2\x98\xBA", "\xE2\x98\xBA"},
        LocaleCase{"Latin1OwnCharacter", {"LANG=en_US.ISO-8859-1"}, "\xE9", "\xE9"},
        LocaleCase{"Latin1StandIn", {"LANG=en_US.ISO-8859-1"}, "\t", "o"},
        LocaleCase{"Latin1Named", {"LANG=C.UTF-8", "ORIVANE_CHARSET=ISO-8859-1"}, "\xE9", "\xE9"},
        LocaleCase{"CAsciiStandIn", {"LANG=C"}, "\xE2\x96\x88", "#"},
        LocaleCase{"CAsciiAsItIs", {"LANG=C"}, "*", "*"}),
    [](const testing::TestParamInfo<LocaleCase>& named) { return named.param.name; });

// A file named NAME.BAN, in any case, is the banner file; --format says otherwise either way.
TEST(ScriptFormat, TheSuffixChoosesTheBannerFile) {
  TemporaryDirectory dir;
  const std::string ban = Orivane({"--format=ban", "-f", "\xE2\x96\x88", "Hi"}).out;
  const std::string text = Orivane({"-f", "\xE2\x96\x88", "Hi"}).out;
  ASSERT_NE(ban, text);
  for (const char* name : {"HI.BAN", "hi.ban", "Hi.Ban"}) {
    ASSERT_EQ(Orivane({"-o", dir / name, "-f", "\xE2\x96\x88", "Hi"}).status, 0);
    EXPECT_EQ(ReadFile(dir / name), ban) << name;
  }
  ASSERT_EQ(Orivane({"-o", dir / "hi.ban.txt", "-f", "\xE2\x96\x88", "Hi"}).status, 0);
  EXPECT_EQ(ReadFile(dir / "hi.ban.txt"), text);
  ASSERT_EQ(Orivane({"--format=text", "-o", dir / "t.ban", "-f", "\xE2\x96\x88", "Hi"}).status, 0);
  EXPECT_EQ(ReadFile(dir / "t.ban"), text);
  ASSERT_EQ(Orivane({"--format=ban", "-o", dir / "b.txt", "-f", "\xE2\x96\x88", "Hi"}).status, 0);
  EXPECT_EQ(ReadFile(dir / "b.txt"), ban);
}

// On a terminal the banner is text as well, the terminal's characters; ban is still the file.
TEST(ScriptFormat, OnATerminalTheTextIsTheTerminalsCharacters) {
  support::PtySession shown({.args = {"-f", "\xE2\x96\x88", "I"}});
  ASSERT_TRUE(shown.WaitForExit());
  EXPECT_EQ(shown.ExitCode(), 0);
  EXPECT_NE(shown.Output().find("\xE2\x96\x88"), std::string::npos);
  EXPECT_EQ(shown.Output().find('\xDB'), std::string::npos);
  EXPECT_TRUE(shown.Screen().Contains("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"));

  support::PtySession raw({.args = {"--format=ban", "-f", "\xE2\x96\x88", "I"}});
  ASSERT_TRUE(raw.WaitForExit());
  EXPECT_NE(raw.Output().find("\xDB\xDB\xDB"), std::string::npos);
}

// Outside UTF-8 a terminal whose entry draws lines shows the box glyphs as the screen does, with
// its line drawing; a pipe or a file never gets the terminal's switches, only the stand-in.
TEST(ScriptFormat, ATerminalsLineDrawingDrawsTheLinesItsSetLacks) {
  support::PtySession shown({.env = {"LANG=C"}, .args = {"-f", "\xE2\x94\x80", "I"}});
  ASSERT_TRUE(shown.WaitForExit());
  EXPECT_EQ(shown.ExitCode(), 0);
  EXPECT_NE(shown.Output().find("\x1b(0q\x1b(B"), std::string::npos) << "xterm's smacs q rmacs";
  EXPECT_TRUE(shown.Screen().Contains("\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"));

  const ScriptEnd piped = RunScriptProcess(
      {.args = {"-f", "\xE2\x94\x80", "I"}, .env = {"LANG=C", "TERM=xterm-256color"}});
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(piped.out, Replaced(AsText(Orivane({"--format=ban", "-f", "X", "I"}).out), 'X', "-"));
}

TEST(ScriptFormat, AsciiBannersAreTheSameTextInEverySet) {
  const std::string ban = Orivane({"--format=ban", "-s", "2", "-f", "*", "Orivane!"}).out;
  for (const char* lang : {"LANG=C.UTF-8", "LANG=C", "LANG=en_US.ISO-8859-1"}) {
    EXPECT_EQ(RunScriptProcess({.args = {"-s", "2", "-f", "*", "Orivane!"}, .env = {lang}}).out,
              AsText(ban))
        << lang;
  }
}

// The help fits one screen of an 80x24 terminal with the prompt after it: every option on a line
// of its own, the rest left to the manual it names.
TEST(ScriptInformation, HelpAndVersionGoToStandardOutput) {
  const ScriptEnd help = Orivane({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option :
       {"--fill", "--scale", "--output", "--format", "--paper", "--solid", "--no-solid", "--fit",
        "--dpi", "--from", "--print", "--destination", "--help", "--version", "man orivane"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  std::size_t lines = 0;
  for (std::size_t at = 0; at < help.out.size(); ++lines) {
    const std::size_t end = help.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the help's last line has no line end";
    EXPECT_LE(end - at, 79u) << help.out.substr(at, end - at);
    at = end + 1;
  }
  EXPECT_LE(lines, 22u) << help.out;
  const ScriptEnd shortHelp = Orivane({"-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  const ScriptEnd version = Orivane({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("orivane (Orivane) " + std::string(kVersion) + "\n"))
      << version.out;
  // The copyright line second, as GNU tools print theirs, then the licence.
  EXPECT_NE(version.out.find("\nCopyright (C) 2"), std::string::npos) << version.out;
  EXPECT_NE(version.out.find("\nLicense: MIT"), std::string::npos) << version.out;
  EXPECT_EQ(RunScriptProcess({.args = {"--version"}, .outputPath = "/dev/full"}).status, 1);
}

TEST(ScriptInformation, UsageErrorsEndWithStatus2AndAPointerToHelp) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"-s", "4", "x"},
                                             {"--copies=2", "x"},
                                             {"-f", "\r", "x"},
                                             {"-f", "\xE2\x99\xAA", "x"},  // the note, byte 13
                                             {"--format=gif", "x"},
                                             {"--encoding=utf-8", "x"}}) {
    const ScriptEnd end = Orivane(args);
    EXPECT_EQ(end.status, 2) << args[0];
    EXPECT_EQ(end.out, "");
    EXPECT_TRUE(end.err.starts_with("orivane: ")) << end.err;
    EXPECT_TRUE(end.err.ends_with("\nTry 'orivane --help' for more information.\n")) << end.err;
  }
  EXPECT_TRUE(Orivane({"--format=gif", "x"}).err.starts_with("orivane: invalid format 'gif'"));
}

}  // namespace
}  // namespace orivane
