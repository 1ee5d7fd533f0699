#include "text/LetterCase.h"

#include <gtest/gtest.h>

#include <string>

namespace orivane {
namespace {

// Only the 26 letters change: their neighbours @ [ ` { and the bytes beyond ASCII stay.
TEST(AsciiCase, ChangesTheLettersAndNothingElse) {
  struct Case {
    std::string lower, upper;
  } cases[] = {
      {"utf-8", "UTF-8"},
      {"a4 iso_a4_210x297mm", "A4 ISO_A4_210X297MM"},
      {"azaz", "AZAZ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiLower(c.upper), c.lower) << c.upper;
    EXPECT_EQ(AsciiUpper(c.lower), c.upper) << c.lower;
  }
  // The length 13 counts seven ASCII characters, five high bytes and the final zero, which would
  // otherwise be cut off.
  const std::string untouched("@[`{09 \x84\x8e\xc3\xa4\xff\0", 13);
  EXPECT_EQ(AsciiLower(untouched), untouched);
  EXPECT_EQ(AsciiUpper(untouched), untouched);
  EXPECT_EQ(AsciiLower('Q'), 'q');
  EXPECT_EQ(AsciiLower('q'), 'q');
  EXPECT_EQ(AsciiLower('['), '[');
}

}  // namespace
}  // namespace orivane
