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

constexpr std::size_t kBlockAtScale1 = 8 * (24 + 24 + 2) + 2;  // one character's lines

ScriptEnd Orivane(std::vector<std::string> args, std::optional<std::string> input = std::nullopt) {
  return RunScriptProcess({.args = std::move(args), .input = std::move(input)});
}

TEST(ScriptText, ArgumentsAreJoinedByOneBlankAndBlanksInsideThemKept) {
  const ScriptEnd joined = Orivane({"a", "b  c"});
  ASSERT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(joined.out, Orivane({"a b  c"}).out);
  EXPECT_EQ(joined.out.size(), 6 * kBlockAtScale1);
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
  EXPECT_EQ(end.out.size(), 32767 * kBlockAtScale1);
  EXPECT_EQ(Orivane({std::string(32768, '.')}).status, 1);
}

TEST(ScriptText, ACharacterWithoutACp437FormIsNamedWithItsPositionAndNothingIsWritten) {
  TemporaryDirectory dir;
  const ScriptEnd end = Orivane({"-o", dir / "x.ban", "ab", "c\xE2\x82\xAC"});
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.err,
            "orivane: character 5 of the text, U+20AC '\xE2\x82\xAC', has no form in "
            "code page 437\n");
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
      {"a\xE0\x80\x8A" "b", "character 2 of the text (byte 0xE0) is not valid UTF-8"},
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
  EXPECT_EQ(end.out.size(), 2 * kBlockAtScale1);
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
    const ScriptEnd end = Orivane({"-f", c.fill, "I"});
    ASSERT_EQ(end.status, 0) << end.err;
    std::string expected = Orivane({"-f", "X", "I"}).out;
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

TEST(ScriptOutput, AFullDiskIsAFailureAndThePartlyWrittenFileIsKept) {
  const ScriptEnd full = RunScriptProcess({.args = {"Hi"}, .outputPath = "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "orivane: standard output: No space left on device\n");

  TemporaryDirectory dir;
  const std::string name = dir / "part.ban";
  const ScriptEnd part = RunScriptProcess(
      {.args = {"-o", name, "-s", "3", std::string(100, 'W')}, .fileSizeLimit = 70000});
  EXPECT_EQ(part.status, 1);
  EXPECT_EQ(std::filesystem::file_size(name), 70000u);
  EXPECT_EQ(part.err, "orivane: " + name + ": File too large (" + name +
                          " holds 70000 bytes of the banner)\n");
}

TEST(ScriptOutput, AClosedPipeEndsItQuietly) {
  const ScriptEnd end =
      RunScriptProcess({.args = {"-s", "3", std::string(1000, 'W')}, .outputClosed = true});
  EXPECT_EQ(end.signal, SIGPIPE);
  EXPECT_EQ(end.err, "");
}

// The conversion is the spooler's: only CR LF ends a line; every other byte is its PC glyph.
TEST(ScriptEncoding, GlyphsForEveryByteButCrLf) {
  const std::string cp437 = Orivane({"-f", "\n", "-s", "1", "I"}).out;
  const ScriptEnd utf8 = Orivane({"--encoding=utf-8", "-f", "\n", "I"});
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  std::string expected;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    if (cp437.compare(i, 2, "\r\n") == 0) {
      expected += "\r\n";
      ++i;
    } else if (cp437[i] == '\n') {
      expected += "\xE2\x97\x99";  // the glyph of byte 10
    } else {
      expected += cp437[i];
    }
  }
  EXPECT_EQ(utf8.out, expected);
  EXPECT_EQ(Orivane({"--encoding", "cp437", "-f", "\n", "I"}).out, cp437);
  // In a Latin-1 set the fill is read in Latin-1 (there the UTF-8 of e-acute is two
  // characters), and each glyph is written as that set's character.
  const ScriptEnd latin1 = RunScriptProcess({.args = {"--encoding=locale", "-f", "\xC3\xA9", "I"},
                                             .env = {"ORIVANE_CHARSET=ISO-8859-1"}});
  EXPECT_EQ(latin1.status, 2) << latin1.err;
  const ScriptEnd latin1Fill = RunScriptProcess(
      {.args = {"--encoding=locale", "-f", "\xE9", "I"}, .env = {"ORIVANE_CHARSET=ISO-8859-1"}});
  ASSERT_EQ(latin1Fill.status, 0) << latin1Fill.err;
  std::string latin1Expected = Orivane({"-f", "X", "I"}).out;
  for (char& byte : latin1Expected) {
    if (byte == 'X') byte = '\xE9';
  }
  EXPECT_EQ(latin1Fill.out, latin1Expected);
}

// On a terminal the banner is shown in the terminal's characters, unless told otherwise.
TEST(ScriptEncoding, OnATerminalTheDefaultIsTheLocale) {
  support::PtySession shown({.args = {"-f", "\xE2\x96\x88", "I"}});
  ASSERT_TRUE(shown.WaitForExit());
  EXPECT_EQ(shown.ExitCode(), 0);
  EXPECT_NE(shown.Output().find("\xE2\x96\x88"), std::string::npos);
  EXPECT_EQ(shown.Output().find('\xDB'), std::string::npos);
  EXPECT_TRUE(shown.Screen().Contains("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"));

  support::PtySession raw({.args = {"--encoding=cp437", "-f", "\xE2\x96\x88", "I"}});
  ASSERT_TRUE(raw.WaitForExit());
  EXPECT_NE(raw.Output().find("\xDB\xDB\xDB"), std::string::npos);
}

TEST(ScriptEncoding, AsciiBannersAreTheSameBytesEveryWay) {
  const std::string cp437 = Orivane({"-s", "2", "-f", "*", "Orivane!"}).out;
  for (const char* encoding : {"--encoding=utf-8", "--encoding=locale", "--encoding=UTF8"}) {
    EXPECT_EQ(Orivane({encoding, "-s", "2", "-f", "*", "Orivane!"}).out, cp437) << encoding;
  }
}

TEST(ScriptInformation, HelpAndVersionGoToStandardOutput) {
  const ScriptEnd help = Orivane({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--fill", "--scale", "--output", "--print", "--destination",
                             "--encoding", "--help", "--version", "ORIVANE_SOUND", "ESCDELAY",
                             "COMSPEC", "LPDEST", "ORIVANE_CHARSET", "| orivane"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const ScriptEnd version = Orivane({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("orivane (Orivane) " + std::string(kVersion) + "\n"))
      << version.out;
  EXPECT_NE(version.out.find("MIT"), std::string::npos);
  EXPECT_EQ(RunScriptProcess({.args = {"--version"}, .outputPath = "/dev/full"}).status, 1);
}

TEST(ScriptInformation, UsageErrorsEndWithStatus2AndAPointerToHelp) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"-s", "4", "x"},
                                             {"-d", "P", "x"},
                                             {"-f", "\r", "x"},
                                             {"-f", "\xE2\x99\xAA", "x"},  // the note, byte 13
                                             {"--encoding=ebcdic", "x"}}) {
    const ScriptEnd end = Orivane(args);
    EXPECT_EQ(end.status, 2) << args[0];
    EXPECT_EQ(end.out, "");
    EXPECT_TRUE(end.err.starts_with("orivane: ")) << end.err;
    EXPECT_TRUE(end.err.ends_with("\nTry 'orivane --help' for more information.\n")) << end.err;
  }
}

}  // namespace
}  // namespace orivane
