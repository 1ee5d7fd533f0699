/*
 * Checks the Esc delay read from an environment value: null, a word or a negative number gives 25
 * ms, while 0 is kept.
 */
#include "app/EscDelay.h"

#include <gtest/gtest.h>

namespace orivane {
namespace {

using std::chrono::milliseconds;

TEST(EscDelay, ComesFromTheEnvironmentWhenItIsANumber) {
  EXPECT_EQ(EscDelayFromEnvironment(nullptr), milliseconds(25));
  EXPECT_EQ(EscDelayFromEnvironment("100"), milliseconds(100));
  EXPECT_EQ(EscDelayFromEnvironment("0"), milliseconds(0));
  EXPECT_EQ(EscDelayFromEnvironment("fast"), milliseconds(25));
  EXPECT_EQ(EscDelayFromEnvironment("-5"), milliseconds(25));
}

}  // namespace
}  // namespace orivane
