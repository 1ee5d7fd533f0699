/*
 * Checks the program mode chosen from the argument count and from whether input and output are
 * terminals, one table row to a start.
 */
#include "app/ProgramMode.h"

#include <gtest/gtest.h>

namespace orivane {
namespace {

struct Start {
  int argc;
  bool inputIsTerminal;
  bool outputIsTerminal;
  ProgramMode mode;
};

class ProgramModeTest : public testing::TestWithParam<Start> {};

TEST_P(ProgramModeTest, FollowsTheArgumentsAndTheTerminals) {
  const Start& start = GetParam();
  EXPECT_EQ(ChooseProgramMode(start.argc, start.inputIsTerminal, start.outputIsTerminal),
            start.mode);
}

// With argc 1 the input counts first: when it is no terminal the mode is scripting whatever the
// output is. An argc of 2 or more means scripting even with two terminals.
INSTANTIATE_TEST_SUITE_P(EveryStart, ProgramModeTest,
                         testing::Values(Start{1, true, true, ProgramMode::kInteractive},
                                         Start{1, true, false, ProgramMode::kNeedsTerminal},
                                         Start{1, false, true, ProgramMode::kScripting},
                                         Start{1, false, false, ProgramMode::kScripting},
                                         Start{2, true, true, ProgramMode::kScripting},
                                         Start{2, true, false, ProgramMode::kScripting},
                                         Start{3, false, false, ProgramMode::kScripting}));

}  // namespace
}  // namespace orivane
