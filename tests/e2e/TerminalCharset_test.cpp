// The terminal's character set follows the locale, as terminal programs follow it: the C locale
// gets ASCII only (with the terminal's line drawing for the lines), a Latin-1 locale Latin-1, and
// ORIVANE_CHARSET names the set where the locale does not. The banner file stays code page 437
// whatever the terminal's set.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/ScriptProcess.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

constexpr const char* kLatin1Locale = "en_US.ISO-8859-1";

// What a Latin-1 terminal makes of the bytes, in the UTF-8 that libvterm reads.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) out += Utf8(static_cast<unsigned char>(c));
  return out;
}

bool LocaleExists(const char* name) {
  PtySession probe(
      {.env = {std::string("LC_ALL=") + name}, .program = "/usr/bin/locale", .args = {"charmap"}});
  return probe.WaitForExit() && probe.Output().find("ISO-8859-1") != std::string::npos;
}

struct LocaleCase {
  const char* name;
  std::vector<std::string> env;
  std::string fill;   // the fill key as the terminal sends it
  char cp437;         // what it is in the banner file
  std::string shown;  // the fill as the terminal shows it (UTF-8)
  bool latin1;        // the terminal reads Latin-1
  bool asciiOnly;     // every byte sent is below 128
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class TerminalLocale : public testing::TestWithParam<LocaleCase> {};

// A whole run with the case's fill character: the prompt's echo of it stays on row 3 at the end.
TEST_P(TerminalLocale, ShowsAndReadsTheFillInTheTerminalsSet) {
  const LocaleCase& c = GetParam();
  if (c.latin1) {
    ASSERT_TRUE(LocaleExists(kLatin1Locale))
        << kLatin1Locale << " is missing: scripts/install-deps test generates it";
  }
  TemporaryDirectory dir;
  PtySession session({.env = c.env, .workDir = dir.Path()});
  ASSERT_TRUE(session.WaitForRawMode());
  session.Send(c.fill + "y1A\rX\rn");
  ASSERT_TRUE(session.WaitForExit()) << session.Output();
  EXPECT_EQ(session.ExitCode(), 0);

  const std::string& output = session.Output();
  if (c.asciiOnly) {
    const auto beyond = std::find_if(output.begin(), output.end(),
                                     [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    EXPECT_EQ(beyond, output.end())
        << "byte " << (beyond == output.end() ? 0 : static_cast<unsigned char>(*beyond)) << " at "
        << (beyond - output.begin()) << " of " << output.size();
  }
  PtyScreen latin1Screen(25, 80);
  if (c.latin1) latin1Screen.Feed(Latin1ToUtf8(output));
  PtyScreen& screen = c.latin1 ? latin1Screen : session.Screen();
  EXPECT_EQ(screen.Text(3, 14, 27), "Banner Form Character:     ");
  EXPECT_EQ(screen.Text(3, 41, 1), c.shown) << screen.Row(3);
  EXPECT_EQ(screen.Text(12, 1, 10), "Finished! ");

  std::ifstream file(dir.Path() / "A.BAN", std::ios::binary);
  const std::string banner{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(banner.find(std::string(3, c.cp437)), std::string::npos)
      << "the X's dots are not made of byte " << static_cast<unsigned char>(c.cp437);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, TerminalLocale,
    testing::Values(
        LocaleCase{"Utf8Locale", {}, "\xc3\xa9", '\x82', "\u00e9", false, false},
        LocaleCase{"CLocaleSendsAsciiOnly", {"LC_ALL=C"}, "\x01", '\x01', "o", false, true},
        // Typed as kitty sends a character (its code point), which needs no set at all.
        LocaleCase{"CLocaleDrawsLinesWithTheTerminalsLineDrawing",
                   {"LC_ALL=C"},
                   "\x1b[9552u",
                   '\xcd',
                   "\u2500",
                   false,
                   true},
        LocaleCase{"CLocaleShowsWhatXtermCannotDrawAsItsStandIn",
                   {"LC_ALL=C"},
                   "\x1b[9608u",
                   '\xdb',
                   "#",
                   false,
                   true},
        LocaleCase{"PosixLocaleSendsAsciiOnly", {"LC_ALL=POSIX"}, "#", '#', "#", false, true},
        LocaleCase{"CLocaleWithUtf8Named",
                   {"LC_ALL=C", "ORIVANE_CHARSET=UTF-8"},
                   "\xe2\x98\xba",
                   '\x01',
                   "\u263a",
                   false,
                   false},
        LocaleCase{"Latin1Letter",
                   {std::string("LC_ALL=") + kLatin1Locale},
                   "\xe9",
                   '\x82',
                   "\u00e9",
                   true,
                   false},
        LocaleCase{"Latin1Smiley",
                   {std::string("LC_ALL=") + kLatin1Locale},
                   "\x01",
                   '\x01',
                   "o",
                   true,
                   false},
        LocaleCase{"Latin1NamedUnderAUtf8Locale",
                   {"ORIVANE_CHARSET=ISO-8859-1"},
                   "\xe9",
                   '\x82',
                   "\u00e9",
                   true,
                   false}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A set it cannot write in is said before the terminal is touched, as an unknown TERM is.
TEST(TerminalLocale, AnUnusableNamedSetIsRefusedWithStatus1) {
  for (const char* named : {"NO-SUCH-SET", "UTF-16", "ISO-2022-JP"}) {
    PtySession session({.env = {std::string("ORIVANE_CHARSET=") + named}});
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitCode(), 1) << named;
    EXPECT_NE(session.Output().find(std::string("ORIVANE_CHARSET=") + named), std::string::npos)
        << session.Output();
    EXPECT_TRUE(session.ModesRestored());
  }
}

// The scripting mode reads its text in the same choice of set, and refuses the same sets. In
// ISO-2022-JP "ESC $ B &A&A&A ESC ( B" is three alphas; taken a character at a time from the
// initial state it was "α&A&A", and a banner of that.
TEST(ScriptLocale, ASetThatShiftsStateIsRefusedWithStatus1) {
  const ScriptEnd end =
      RunScriptProcess({.args = {"\x1b$B&A&A&A\x1b(B"}, .env = {"ORIVANE_CHARSET=ISO-2022-JP"}});
  EXPECT_EQ(end.status, 1) << end.err;
  EXPECT_NE(end.err.find("ORIVANE_CHARSET=ISO-2022-JP"), std::string::npos) << end.err;
  EXPECT_TRUE(end.out.empty());
}

}  // namespace
}  // namespace orivane::support
