/*
 * Runs the main sequence on a headless console with Esc as its only key and expects exit status 0.
 */
#include "app/MainSequence.h"

#include <gtest/gtest.h>

#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

TEST(RunBannerMaker, EscapeAsTheFirstKeyEndsWithStatusZero) {
  support::HeadlessConsole headless;
  headless.backend.Type({support::kEsc});
  EXPECT_EQ(RunBannerMaker(*headless.console), 0);
  EXPECT_TRUE(headless.backend.ScriptDone());
}

}  // namespace
}  // namespace orivane
