/*
 * Runs ToUpper over a table of byte strings and compares each whole result; the row with a zero
 * byte gives its length, as the literal alone would stop there.
 */
#include "cp437/Cp437Case.h"

#include <gtest/gtest.h>

namespace orivane {
namespace {

TEST(ToUpper, ChangesLettersAndTheSevenAccentedOnes) {
  struct Case {
    Bytes in, out;
  } cases[] = {
      {"y", "Y"},
      {"abcxyz", "ABCXYZ"},
      {"Y09:;@[`{~ ", "Y09:;@[`{~ "},
      {"\x84\x94\x81\x82\xa4\x86\x87", "\x8e\x99\x9a\x90\xa5\x8f\x80"},
      {"\x83\x85\xa0\xe1", "\x83\x85\xa0\xe1"},  // other accented letters stay
      {Bytes("\0;", 2), Bytes("\0;", 2)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUpper(c.in), c.out) << testing::PrintToString(c.in);
}

}  // namespace
}  // namespace orivane
