/*
 * Checks Blanks on both sides of its limits: 0 to 32767 give exactly that many spaces, and counts
 * beyond either end throw RunError with kBadArgument.
 */
#include "text/Bytes.h"

#include <gtest/gtest.h>

#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"

namespace orivane {
namespace {

TEST(Blanks, GivesThatManyBlanksUpToTheLongestText) {
  for (const int count : {0, 1, 62, 32767}) {
    const Bytes blanks = Blanks(count);
    EXPECT_EQ(blanks.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(blanks.find_first_not_of(' '), Bytes::npos) << count;
  }
}

TEST(Blanks, ACountOutsideTheTextRangeIsABadArgument) {
  for (const int count : {-1, 32768, -32768}) {
    try {
      Blanks(count);
      // Reached only when nothing was thrown, so a count quietly accepted fails too.
      ADD_FAILURE() << count << " gave blanks";
    } catch (const RunError& error) {
      EXPECT_EQ(error.Number(), errors::kBadArgument) << count;
    }
  }
}

}  // namespace
}  // namespace orivane
