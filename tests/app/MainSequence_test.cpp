/*
 * Checks that ESC as the very first key of a headless run ends it with status 0 and that the run
 * reads that key.
 */
#include "app/MainSequence.h"

#include <gtest/gtest.h>

#include "app/CompanionInterpreter.h"
#include "support/HeadlessConsole.h"

namespace orivane {
namespace {

TEST(RunBannerMaker, EscapeAsTheFirstKeyEndsWithStatusZero) {
  support::HeadlessConsole headless;
  headless.backend.Type({support::kEsc});
  EXPECT_EQ(RunBannerMaker(*headless.console, CommandInterpreterFromEnvironment()), 0);
  EXPECT_TRUE(headless.backend.ScriptDone());
}

}  // namespace
}  // namespace orivane
