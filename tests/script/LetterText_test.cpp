// The text as the fonts take it: every character kept as its code point, composed (NFC) once
// read whole, the limit counting letters after that, and an endless text still refused as it
// comes.
#include <gtest/gtest.h>

#include <string>

#include "script/Cp437Text.h"

namespace orivane {
namespace {

Result<std::u32string> Letters(const std::string& bytes) {
  Cp437Text text(TerminalCharset(), true, true);
  Result<> read = text.Add(bytes);
  if (read) read = text.Finish();
  if (!read) return read.Failed();
  return text.Letters();
}

TEST(LetterText, EveryCharacterIsKeptComposed) {
  EXPECT_EQ(*Letters("\xD0\xA1\xE2\x82\xAC\xE4\xB8\xAD"), U"\u0421\u20AC\u4E2D");
  EXPECT_EQ(*Letters("e\xCC\x81 \xD0\x98\xCC\x86"), U"\u00E9 \u0419") << "e + acute, I + breve";
  EXPECT_EQ(*Letters("a\nb\n"), U"a b") << "line ends as in code page 437's text";
  EXPECT_EQ(*Letters("\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"), U"\uAC01") << "Hangul jamo";
}

TEST(LetterText, TheLimitCountsLettersAfterComposing) {
  std::string composable;
  for (int i = 0; i < 32767; ++i) composable += "e\xCC\x81";
  const Result<std::u32string> longest = Letters(composable);
  ASSERT_TRUE(longest) << longest.Why();
  EXPECT_EQ(longest->size(), 32767u);
  const Result<std::u32string> tooLong = Letters(composable + "x");
  EXPECT_EQ(tooLong.Why(), "the text is longer than 32767 bytes, the most a banner takes");
  EXPECT_FALSE(Letters(std::string(32768, 'x')));
}

// An endless text is refused as it comes: at the limit while nothing could compose, and within
// four times the limit once something could.
TEST(LetterText, AnEndlessTextIsRefusedAsItComes) {
  for (const std::string line : {"y\n", "\xD0\x96", "\xCC\x81", "e\xCC\x81\xCC\x81"}) {
    Cp437Text text(TerminalCharset(), true, true);
    std::size_t taken = 0;
    Result<> added;
    while ((added = text.Add(line)) && taken < 1000000) ++taken;
    EXPECT_FALSE(added) << line;
    EXPECT_LE(taken, 4u * 32767u + 1) << line;
  }
}

}  // namespace
}  // namespace orivane
