/*
 * Table check that NumberText puts a blank or a minus before the digits and one blank after them,
 * out to both 16-bit limits.
 */
#include "completion/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orivane {
namespace {

TEST(NumberText, BlankOrMinusThenDigitsThenBlank) {
  const struct {
    int number;
    const char* text;
  } cases[] = {
      {75, " 75 "}, {160, " 160 "},         {0, " 0 "},
      {-5, "-5 "},  {INT16_MAX, " 32767 "}, {INT16_MIN, "-32768 "},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.number), c.text) << c.number;
}

}  // namespace
}  // namespace orivane
