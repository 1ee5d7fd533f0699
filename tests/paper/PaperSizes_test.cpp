/*
 * Checks two lookups that give paper measures in points: one from a paper's name, one from a
 * length written with its unit. Each runs over a table of accepted inputs, and refused inputs must
 * come back as an empty optional.
 */
#include "paper/PaperSizes.h"

#include <gtest/gtest.h>

#include <string>

namespace orivane {
namespace {

struct PaperCase {
  const char* name;
  double width;
  double length;
};

class NamedPaper : public testing::TestWithParam<PaperCase> {};

TEST_P(NamedPaper, IsFoundInAnyCase) {
  const PaperCase& c = GetParam();
  std::string upper = c.name;
  for (char& letter : upper) letter = static_cast<char>(std::toupper(letter));
  for (const std::string& name : {std::string(c.name), upper}) {
    // The qualification is needed: unqualified, the name would mean the test fixture above, not
    // the type the lookup returns.
    const std::optional<orivane::NamedPaper> paper = PaperNamed(name);
    ASSERT_TRUE(paper) << name;
    EXPECT_EQ(paper->width, c.width);
    EXPECT_EQ(paper->length, c.length);
  }
}

// Sizes are whole points compared exactly, so a4 is 595 wide although 210mm converts to about
// 595.28.
INSTANTIATE_TEST_SUITE_P(Table, NamedPaper,
                         testing::Values(PaperCase{"a4", 595, 842}, PaperCase{"letter", 612, 792},
                                         PaperCase{"legal", 612, 1008}, PaperCase{"a3", 842, 1191},
                                         PaperCase{"ledger", 1224, 792},
                                         PaperCase{"4x6", 288, 432}));

// The whole name must match: a trailing space or an extra letter is refused.
TEST(PaperNamed, KnowsNoOtherName) {
  for (const char* name : {"", "a9", "a4 ", "letters", "iso_a4_210x297mm", "Custom.612x792"}) {
    EXPECT_FALSE(PaperNamed(name)) << name;
  }
}

struct LengthCase {
  const char* text;
  std::optional<double> points;
};

class Lengths : public testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, AreReadWithTheirUnit) {
  const std::optional<double> points = LengthInPoints(GetParam().text);
  // Stops here on a mismatch, so the expected value is dereferenced below only when it exists.
  ASSERT_EQ(points.has_value(), GetParam().points.has_value()) << GetParam().text;
  if (points) {
    EXPECT_NEAR(*points, *GetParam().points, 1e-9) << GetParam().text;
  }
}

// An inch is 72 points, so 8.5in gives 612. A missing unit, zero, a negative, an inner space and
// nan are all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Lengths,
    testing::Values(LengthCase{"8.5in", 612}, LengthCase{"210mm", 210 * 72 / 25.4},
                    LengthCase{"21cm", 21 * 72 / 2.54}, LengthCase{"612pt", 612},
                    LengthCase{"8.5IN", 612}, LengthCase{"8.5", std::nullopt},
                    LengthCase{"in", std::nullopt}, LengthCase{"0in", std::nullopt},
                    LengthCase{"-1in", std::nullopt}, LengthCase{"8.5 in", std::nullopt},
                    LengthCase{"nanin", std::nullopt}, LengthCase{"8.5ft", std::nullopt}));

}  // namespace
}  // namespace orivane
