#include "errors/ShellQuote.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "utf8/Utf8.h"

namespace orivane {
namespace {

struct QuoteCase {
  const char* name;
  std::string text;
  std::string shown;  // as ls --quoting-style=shell-escape shows it
};

void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.name; }

class ShellQuoting : public testing::TestWithParam<QuoteCase> {};

TEST_P(ShellQuoting, ShowsTheTextAsTheGnuUtilitiesDo) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(ShellQuoted(c.text), c.shown);
  // Always quoted, a name that was bare is in single quotes (shell-escape-always).
  EXPECT_EQ(ShellQuoted(c.text, Quoting::kAlways),
            c.shown == c.text ? "'" + c.text + "'" : c.shown);
}

const QuoteCase kQuoteCases[] = {
    {"PlainNameStaysBare", "x.ban", "x.ban"},
    {"PathAndPunctuationStayBare", "/tmp/a-b_c%d+e,f:g@h]i", "/tmp/a-b_c%d+e,f:g@h]i"},
    {"LeadingDashStaysBare", "-x", "-x"},
    {"Empty", "", "''"},
    {"Blank", "a b", "'a b'"},
    {"ShellSpecials", "a$b*c", "'a$b*c'"},
    {"Backslash", "a\\b", "'a\\b'"},
    {"Equals", "a=b", "'a=b'"},
    {"QuestionMark", "a?b", "'a?b'"},
    {"HashAndTildeOnlyAtTheStart", "a#~", "a#~"},
    {"HashAtTheStart", "#a", "'#a'"},
    {"TildeAtTheStart", "~a", "'~a'"},
    {"BraceAlone", "{", "'{'"},
    {"BraceInAWord", "a{", "a{"},
    {"NonAsciiStaysAsTyped", "caf\xC3\xA9\xE2\x82\xAC", "caf\xC3\xA9\xE2\x82\xAC"},
    {"SingleQuoteInDoubleQuotes", "it's a", "\"it's a\""},
    {"SingleQuoteAlone", "'", "\"'\""},
    {"SingleQuoteWithOtherSpecials", "it's $x", "'it'\\''s $x'"},
    {"SingleQuoteWithAMidWordTilde", "it's~", "'it'\\''s~'"},
    // Control characters: never raw, as $'...' between the quoted pieces.
    {"ScreenClear", "\x1b[2J", "''$'\\033''[2J'"},
    {"Escape", "\x1b", "''$'\\033'"},
    {"LineEndInside", "a\nb", "'a'$'\\n''b'"},
    {"LineEndAtTheEnd", "a\n", "'a'$'\\n'"},
    {"NamedControls", "\a\b\f\v\r\t", "''$'\\a\\b\\f\\v\\r\\t'"},
    {"OtherControlsInOctal", "a\x01\x02", "'a'$'\\001\\002'"},
    {"Delete", "\x7f", "''$'\\177'"},
    {"C1ControlInUtf8",
     "\xC2\x9B"
     "2J",
     "''$'\\302\\233''2J'"},
    {"LineSeparator", "\xE2\x80\xA8", "''$'\\342\\200\\250'"},
    {"NotUtf8",
     "a\xFF"
     "b",
     "'a'$'\\377''b'"},
    {"OverlongForm", "\xE0\x81\x81", "''$'\\340\\201\\201'"},
    {"CutShortAtTheEnd", "a\xE2\x82", "'a'$'\\342\\202'"},
    {"SingleQuoteAfterAControl", "\n'", "''$'\\n'\\'''"},
    // GNU's own has an empty '' more in front here, which a shell reads the same.
    {"SingleQuoteAndAControl", "it's\n", "'it'\\''s'$'\\n'"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ShellQuoting, testing::ValuesIn(kQuoteCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Whatever the bytes, what a message shows is UTF-8 without a control character: it cannot move
// the cursor, clear the screen or set a title. Every lead byte, with what may follow it.
TEST(ShellQuote, NoControlCharacterOfAnyTextReachesTheMessage) {
  for (int lead = 0; lead < 256; ++lead) {
    for (const int next : {0x1b, 0x80, 0x9b, 0xa0, 0xbf, int{'a'}}) {
      const std::string text{static_cast<char>(lead), static_cast<char>(next),
                             static_cast<char>(lead)};
      const std::string shown = ShellQuoted(text);
      for (std::string_view rest = shown; !rest.empty();) {
        const Utf8Character character = DecodeUtf8(rest);
        ASSERT_EQ(character.kind, Utf8Character::kValid) << lead << " " << next << ": " << shown;
        const char32_t c = character.codePoint;
        ASSERT_FALSE(c < 0x20 || (c >= 0x7f && c < 0xa0)) << lead << " " << next;
        rest.remove_prefix(character.length);
      }
    }
  }
}

}  // namespace
}  // namespace orivane
