#include "charset/TerminalCharset.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>

#include "cp437/Cp437.h"

namespace orivane {
namespace {

TerminalCharset Set(const char* name) {
  std::optional<TerminalCharset> charset = TerminalCharset::Named(name);
  if (!charset) throw std::runtime_error(std::string("no character set ") + name);
  return *charset;
}

TEST(TerminalCharset, Utf8IsTheCodePageTableItself) {
  for (const char* name : {"UTF-8", "utf8", "Utf_8"}) {
    const TerminalCharset charset = Set(name);
    EXPECT_TRUE(charset.IsUtf8()) << name;
    EXPECT_EQ(charset.Name(), "UTF-8");
    for (int byte = 0; byte < 256; ++byte) {
      const auto b = static_cast<std::uint8_t>(byte);
      EXPECT_EQ(charset.Glyph(b), Cp437ToUtf8(b)) << byte;
    }
  }
  const Utf8Character character = TerminalCharset().Decode("\xc3\xa9x");
  EXPECT_EQ(character.kind, Utf8Character::kValid);
  EXPECT_EQ(character.length, 2u);
  EXPECT_EQ(character.codePoint, U'\u00E9');
}

// Unknown sets, and sets whose ASCII is not ASCII: the escape sequences could not be sent in them.
TEST(TerminalCharset, RefusesSetsThatCannotCarryTheOutput) {
  for (const char* name : {"NO-SUCH-SET", "UTF-16", "UTF-32", "IBM037", ""}) {
    EXPECT_FALSE(TerminalCharset::Named(name).has_value()) << name;
  }
}

// Sets that keep ASCII but shift state between characters: ESC $ B before the Greek and Cyrillic
// of ISO-2022-JP, ESC ( B after them. Decoded a character at a time from the initial state, its
// "ααα" would read as "α&A&A".
TEST(TerminalCharset, RefusesSetsThatShiftState) {
  for (const char* name : {"ISO-2022-JP", "ISO-2022-JP-2", "ISO-2022-JP-3", "ISO-2022-CN"}) {
    EXPECT_TRUE(TerminalCharset::ShiftsState(name)) << name;
    EXPECT_FALSE(TerminalCharset::Named(name).has_value()) << name;
  }
  for (const char* name : {"UTF-8", "ISO-8859-1", "EUC-JP", "SHIFT_JIS", "KOI8-R", "NO-SUCH-SET"}) {
    EXPECT_FALSE(TerminalCharset::ShiftsState(name)) << name;
  }
}

// Sets the locales of real systems use. Whatever the set, each glyph is one character of it (a
// cell stays one column), ASCII is itself, and a glyph the set has is sent as exactly that glyph.
class EverySet : public testing::TestWithParam<const char*> {};

TEST_P(EverySet, SendsEachGlyphAsOneCharacterOfTheSet) {
  const TerminalCharset charset = Set(GetParam());
  EXPECT_FALSE(charset.IsUtf8());
  EXPECT_EQ(charset.Name(), GetParam());
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    const std::string_view glyph = charset.Glyph(b);
    const Utf8Character shown = charset.Decode(glyph);
    ASSERT_EQ(shown.kind, Utf8Character::kValid) << byte;
    EXPECT_EQ(shown.length, glyph.size()) << byte << ": more than one character";
    const char32_t wanted = Cp437ToCodePoint(b);
    if (wanted < 0x80) {
      EXPECT_EQ(glyph, std::string(1, static_cast<char>(wanted))) << byte;
    } else if (shown.codePoint < 0x80) {
      EXPECT_GE(shown.codePoint, 0x20u) << byte << ": a control character";
      EXPECT_LT(shown.codePoint, 0x7Fu) << byte << ": a control character";
    }
    // Where a single-byte set has the glyph it is sent as that glyph, never a stand-in.
    if (wanted >= 0x80 && shown.codePoint != wanted) {
      for (int other = 0x80; other < 0x100 && glyph.size() == 1; ++other) {
        const Utf8Character typed = charset.Decode(std::string(1, static_cast<char>(other)));
        EXPECT_FALSE(typed.kind == Utf8Character::kValid && typed.codePoint == wanted)
            << byte << " has its glyph at " << other << " but is sent as " << glyph;
      }
    }
  }
}

// A character of the set that is read as a byte shows as a character read as that byte again: the
// glyph itself, or what was typed in its place (Latin-1's o with a stroke for the phi of 237),
// never a stand-in of a glyph the set lacks.
TEST_P(EverySet, ShowsWhatWasReadAsAByteAsSomethingReadAsThatByte) {
  const TerminalCharset charset = Set(GetParam());
  for (int typed = 0x80; typed < 0x100; ++typed) {
    const Utf8Character read = charset.Decode(std::string(1, static_cast<char>(typed)));
    if (read.kind != Utf8Character::kValid) continue;
    const std::optional<std::uint8_t> byte = CodePointToCp437(read.codePoint);
    if (!byte) continue;
    const Utf8Character shown = charset.Decode(charset.Glyph(*byte));
    ASSERT_EQ(shown.kind, Utf8Character::kValid) << typed;
    EXPECT_EQ(CodePointToCp437(shown.codePoint), byte)
        << "typed " << typed << " is byte " << int{*byte} << " but shows as "
        << charset.Glyph(*byte);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, EverySet,
                         testing::Values("ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-15",
                                         "ISO-8859-7", "KOI8-R", "CP1252", "IBM850", "EUC-JP"),
                         [](const auto& instance) {
                           std::string name;
                           for (const char c : std::string(instance.param)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// The C locale's set has nothing beyond ASCII: every glyph there is its stand-in, lines as + - |.
TEST(TerminalCharset, AsciiShowsLinesShadesAndLettersAsTheirStandIns) {
  const TerminalCharset ascii = Set("ANSI_X3.4-1968");
  const struct {
    std::uint8_t byte;
    char shown;
  } cases[] = {{196, '-'}, {179, '|'}, {218, '+'}, {197, '+'}, {205, '='}, {186, '|'},
               {176, ':'}, {177, '%'}, {178, '#'}, {219, '#'}, {1, 'o'},   {0, ' '}};
  for (const auto& c : cases) {
    EXPECT_EQ(ascii.Glyph(c.byte), std::string(1, c.shown)) << int{c.byte};
  }
  for (int byte = 128; byte < 256; ++byte) {
    const std::string_view glyph = ascii.Glyph(static_cast<std::uint8_t>(byte));
    ASSERT_EQ(glyph.size(), 1u) << byte;
    EXPECT_LT(static_cast<unsigned char>(glyph[0]), 0x80) << byte;
  }
  // Nothing beyond ASCII is a character there: each such byte is refused on its own.
  const Utf8Character typed = ascii.Decode("\xe9x");
  EXPECT_EQ(typed.kind, Utf8Character::kInvalid);
  EXPECT_EQ(typed.length, 1u);
}

TEST(TerminalCharset, Latin1SendsItsOwnLettersAndReadsThemBack) {
  const TerminalCharset latin1 = Set("ISO-8859-1");
  EXPECT_EQ(latin1.Glyph(130), "\xe9");  // é
  EXPECT_EQ(latin1.Glyph(248), "\xb0");  // °
  EXPECT_EQ(latin1.Glyph(255), "\xa0");  // no-break space
  EXPECT_EQ(latin1.Glyph(196), "-");
  const Utf8Character typed = latin1.Decode("\xe9x");
  EXPECT_EQ(typed.kind, Utf8Character::kValid);
  EXPECT_EQ(typed.length, 1u);
  EXPECT_EQ(typed.codePoint, U'\u00E9');
}

// Glyphs a set lacks whose look-alike it has: shown as the look-alike, which typing it gives. In
// Latin-1 the o with a stroke stands for phi; in Greek beta for the sharp s and mu for the micro
// sign, while phi is its own.
TEST(TerminalCharset, ShowsTheLookAlikeWhereTheSetLacksTheGlyph) {
  const struct {
    const char* set;
    std::uint8_t byte;
    const char* shown;
  } cases[] = {
      {"ISO-8859-1", 237, "\xf8"}, {"CP1252", 237, "\xf8"},     {"ISO-8859-7", 225, "\xe2"},
      {"ISO-8859-7", 230, "\xec"}, {"ISO-8859-7", 237, "\xf6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Set(c.set).Glyph(c.byte), c.shown) << c.set << " " << int{c.byte};
  }
}

// The PC's own code page as the terminal's set: the upper half goes out as the very bytes.
TEST(TerminalCharset, Ibm437SendsTheUpperHalfAsItIs) {
  const std::optional<TerminalCharset> ibm437 = TerminalCharset::Named("IBM437");
  if (!ibm437) GTEST_SKIP() << "no IBM437 converter here";
  for (int byte = 128; byte < 256; ++byte) {
    EXPECT_EQ(ibm437->Glyph(static_cast<std::uint8_t>(byte)),
              std::string(1, static_cast<char>(byte)))
        << byte;
  }
}

// A set of several bytes a character: one typed character is read whole, or waited for.
TEST(TerminalCharset, MultiByteSetReadsWholeCharacters) {
  const TerminalCharset eucJp = Set("EUC-JP");
  const Utf8Character degree = eucJp.Decode(
      "\xa1\xeb"
      "a");
  EXPECT_EQ(degree.kind, Utf8Character::kValid);
  EXPECT_EQ(degree.length, 2u);
  EXPECT_EQ(degree.codePoint, U'\u00B0');
  EXPECT_EQ(eucJp.Decode("\xa1").kind, Utf8Character::kIncomplete);
}

}  // namespace
}  // namespace orivane
