/*
 * Runs bytes as the terminal's input translation would deliver them, with the matching input
 * flags, through UndoCookedInput and compares the buffer, changed in place, with what was typed.
 * Each table row becomes one test.
 */
#include "terminal/Terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace orivane {
namespace {

struct CookedCase {
  const char* name;
  tcflag_t inputModes;
  std::string typed;  // as it came out of the line discipline
  std::string meant;  // as it was typed
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails.
void PrintTo(const CookedCase& c, std::ostream* out) { *out << c.name; }

class UndoCooked : public testing::TestWithParam<CookedCase> {};

TEST_P(UndoCooked, PutsBackWhatTheLineDisciplineTranslated) {
  termios modes{};
  modes.c_iflag = GetParam().inputModes;
  std::string bytes = GetParam().typed;
  UndoCookedInput(bytes.data(), bytes.size(), modes);
  EXPECT_EQ(bytes, GetParam().meant);
}

// With ICRNL alone a line feed goes back to a carriage return. Adding IGNCR drops carriage returns
// before they can be translated, so "\n" must stay as it is.
const CookedCase kCooked[] = {
    {"EnterMadeALineFeed", ICRNL | IXON, "a\n\n", "a\r\r"},
    {"NothingTranslated", 0, "a\n\r", "a\n\r"},
    {"CarriageReturnsDropped", ICRNL | IGNCR, "\n", "\n"},
    {"LineFeedMadeACarriageReturn", INLCR, "\r", "\n"},
    {"BothWaysSwapped", ICRNL | INLCR, "\n\r", "\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Modes, UndoCooked, testing::ValuesIn(kCooked),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
