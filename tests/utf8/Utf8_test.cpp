#include "utf8/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace orivane {
namespace {

struct DecodeCase {
  const char* name;
  // Filled from a plain literal, so it ends at the first NUL; a case with a zero byte inside would
  // need an explicit length.
  std::string bytes;
  Utf8Character::Kind kind;
  // For invalid input this is the count of bytes given up as one error, and for incomplete input
  // it is 0. E2 96 followed by 'z' gives 2, so decoding resumes at the 'z'.
  std::size_t length;
  char32_t codePoint;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, ReadsTheCharacterAtTheFront) {
  const Utf8Character character = DecodeUtf8(GetParam().bytes);
  EXPECT_EQ(character.kind, GetParam().kind);
  EXPECT_EQ(character.length, GetParam().length);
  // The zeros in the table's other rows are placeholders and are not compared.
  if (GetParam().kind == Utf8Character::kValid) {
    EXPECT_EQ(character.codePoint, GetParam().codePoint);
  }
}

const DecodeCase kDecodeCases[] = {
    {"Empty", "", Utf8Character::kIncomplete, 0, 0},
    {"Ascii", "ab", Utf8Character::kValid, 1, U'a'},
    {"TwoBytes", "\xc3\xa9x", Utf8Character::kValid, 2, U'\u00E9'},
    {"ThreeBytes", "\xe2\x96\x88", Utf8Character::kValid, 3, U'\u2588'},
    {"FourBytes", "\xf0\x9f\x98\x80", Utf8Character::kValid, 4, U'\U0001F600'},
    {"CutShortMayStillCome", "\xe2\x96", Utf8Character::kIncomplete, 0, 0},
    {"LoneContinuationIsInvalid", "\x80z", Utf8Character::kInvalid, 1, 0},
    {"OverlongLeadIsInvalid", "\xc0\x80", Utf8Character::kInvalid, 1, 0},
    {"LeadPastTheLastCodePointIsInvalid", "\xf5\x80\x80\x80", Utf8Character::kInvalid, 1, 0},
    // The byte that broke it off is left to start the next character.
    {"BrokenOffBeforeItsEnd", "\xe2\x96z", Utf8Character::kInvalid, 2, 0},
    // Forms of a value that is no character, or of one that has a shorter form: invalid, known
    // from the second byte, which is left to be read again (as a lone continuation, invalid too).
    {"OverlongThreeBytes", "\xe0\x81\x81", Utf8Character::kInvalid, 1, 0},
    {"OverlongNul", "\xe0\x80\x80", Utf8Character::kInvalid, 1, 0},
    {"OverlongLineFeed", "\xe0\x80\x8a", Utf8Character::kInvalid, 1, 0},
    {"OverlongFourBytes", "\xf0\x80\x81\x81", Utf8Character::kInvalid, 1, 0},
    {"OverlongFourBytesOfTheLastThreeByteValue", "\xf0\x8f\xbf\xbf", Utf8Character::kInvalid, 1, 0},
    {"FirstSurrogate", "\xed\xa0\x80", Utf8Character::kInvalid, 1, 0},
    {"LastSurrogate", "\xed\xbf\xbf", Utf8Character::kInvalid, 1, 0},
    {"PastTheLastCodePoint", "\xf4\x90\x80\x80", Utf8Character::kInvalid, 1, 0},
    {"OverlongKnownBeforeItsEnd", "\xe0\x80", Utf8Character::kInvalid, 1, 0},
    {"SurrogateKnownBeforeItsEnd", "\xed\xa0", Utf8Character::kInvalid, 1, 0},
    {"PastTheLastKnownBeforeItsEnd", "\xf4\x90", Utf8Character::kInvalid, 1, 0},
    // The values either side of those ranges are characters.
    {"FirstThreeByteValue", "\xe0\xa0\x80", Utf8Character::kValid, 3, U'\u0800'},
    {"LastBeforeTheSurrogates", "\xed\x9f\xbf", Utf8Character::kValid, 3, U'\uD7FF'},
    {"FirstAfterTheSurrogates", "\xee\x80\x80", Utf8Character::kValid, 3, U'\uE000'},
    {"FirstFourByteValue", "\xf0\x90\x80\x80", Utf8Character::kValid, 4, U'\U00010000'},
    {"LastCodePoint", "\xf4\x8f\xbf\xbf", Utf8Character::kValid, 4, U'\U0010FFFF'},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding, testing::ValuesIn(kDecodeCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(Utf8, EncodingReadsBackAsTheSameCodePoint) {
  // Mostly the edges where the encoded length changes: U+07FF is the last value to fit two bytes
  // (DF BF), and U+0800 the first to need three.
  for (const char32_t codePoint : {U'\0', U'~', U'\u0080', U'\u07FF', U'\u0800', U'\u2302',
                                   U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
    const std::string bytes = EncodeUtf8(codePoint);
    const Utf8Character back = DecodeUtf8(bytes);
    EXPECT_EQ(back.kind, Utf8Character::kValid) << static_cast<unsigned>(codePoint);
    EXPECT_EQ(back.length, bytes.size()) << static_cast<unsigned>(codePoint);
    EXPECT_EQ(back.codePoint, codePoint) << static_cast<unsigned>(codePoint);
  }
  // EF BF BD is U+FFFD, the replacement character. The bytes are compared directly because
  // decoding them would report a valid character.
  EXPECT_EQ(EncodeUtf8(0x110000), "\xef\xbf\xbd");
  EXPECT_EQ(EncodeUtf8(0xD800), "\xef\xbf\xbd") << "a surrogate is no character";
  EXPECT_EQ(EncodeUtf8(0xDFFF), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace orivane
