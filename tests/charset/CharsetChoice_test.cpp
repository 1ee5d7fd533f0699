/*
 * Checks which character set ChooseCharset settles on from a named set, the locale's set and the
 * AsciiLocale mode. A non-empty name decides alone, and an unusable one is refused with a problem
 * text instead of falling back to the locale. Without a name the locale's set counts; if that is
 * unknown or missing, the mode picks ASCII or UTF-8. The table covers the choices, the two tests
 * after it the wording of refusals.
 */
#include "charset/CharsetChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace orivane {
namespace {

// A row that expects a refusal must have a non-null named, because the test builds the expected
// message from it.
struct ChoiceCase {
  const char* name;
  const char* named;      // ORIVANE_CHARSET
  const char* localeSet;  // nl_langinfo(CODESET)
  const char* chosen;     // the set's name; nullptr for a refusal
  AsciiLocale ascii = AsciiLocale::kAscii;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class CharsetChoosing : public testing::TestWithParam<ChoiceCase> {};

TEST_P(CharsetChoosing, FollowsTheLocaleUnlessASetIsNamed) {
  const CharsetChoice choice =
      ChooseCharset(GetParam().named, GetParam().localeSet, {}, GetParam().ascii);
  if (GetParam().chosen == nullptr) {
    EXPECT_FALSE(choice.charset.has_value());
    EXPECT_NE(choice.problem.find(std::string("ORIVANE_CHARSET=") + GetParam().named),
              std::string::npos)
        << choice.problem;
    // A refusal carries no set, so the checks below don't apply.
    return;
  }
  ASSERT_TRUE(choice.charset.has_value()) << choice.problem;
  EXPECT_EQ(choice.charset->Name(), GetParam().chosen);
}

// The lambda makes each row's name part of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharsetChoosing,
    testing::Values(
        ChoiceCase{"Utf8Locale", nullptr, "UTF-8", "UTF-8"},
        ChoiceCase{"CLocale", nullptr, "ANSI_X3.4-1968", "ANSI_X3.4-1968"},
        ChoiceCase{"Latin1Locale", nullptr, "ISO-8859-1", "ISO-8859-1"},
        ChoiceCase{"Utf8NamedUnderTheCLocale", "UTF-8", "ANSI_X3.4-1968", "UTF-8"},
        ChoiceCase{"AnySetCanBeNamed", "KOI8-R", "UTF-8", "KOI8-R"},
        ChoiceCase{"AnEmptyNameIsNoName", "", "ISO-8859-1", "ISO-8859-1"},
        ChoiceCase{"AnUnknownNamedSetIsRefused", "NO-SUCH-SET", "UTF-8", nullptr},
        ChoiceCase{"ASetWithoutAsciiIsRefused", "UTF-16", "UTF-8", nullptr},
        ChoiceCase{"ASetThatShiftsStateIsRefused", "ISO-2022-JP", "UTF-8", nullptr},
        ChoiceCase{"AnUnknownLocaleSetIsAscii", nullptr, "NO-SUCH-SET", "ANSI_X3.4-1968"},
        ChoiceCase{"NoLocaleSetIsAscii", nullptr, nullptr, "ANSI_X3.4-1968"},
        // A script's text.
        ChoiceCase{"ScriptUnderTheCLocaleReadsUtf8", nullptr, "ANSI_X3.4-1968", "UTF-8",
                   AsciiLocale::kUtf8},
        ChoiceCase{"ScriptInALatin1Locale", nullptr, "ISO-8859-1", "ISO-8859-1",
                   AsciiLocale::kUtf8},
        ChoiceCase{"ScriptInAnUnknownLocaleSetReadsUtf8", nullptr, "NO-SUCH-SET", "UTF-8",
                   AsciiLocale::kUtf8},
        ChoiceCase{"ScriptWithANamedSet", "KOI8-R", "ANSI_X3.4-1968", "KOI8-R", AsciiLocale::kUtf8},
        ChoiceCase{"ScriptWithAnUnknownNamedSetIsRefused", "NO-SUCH-SET", "UTF-8", nullptr,
                   AsciiLocale::kUtf8},
        ChoiceCase{"ScriptWithASetThatShiftsStateIsRefused", "ISO-2022-JP", "UTF-8", nullptr,
                   AsciiLocale::kUtf8}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A refused name is shown as the shell would take it back, its control characters never raw.
TEST(CharsetChoice, ARefusedNameIsShownQuoted) {
  const CharsetChoice choice = ChooseCharset("NO-SUCH\x1b[7m", "UTF-8");
  // 0x1b is octal 033. The quoted pieces stand side by side, and a shell joins them into one word
  // again.
  EXPECT_TRUE(choice.problem.starts_with("ORIVANE_CHARSET='NO-SUCH'$'\\033''[7m' is not "))
      << choice.problem;
}

// The refusal says why: the set is known and keeps ASCII, yet cannot be followed.
TEST(CharsetChoice, ASetThatShiftsStateIsSaidToDoSo) {
  const CharsetChoice choice = ChooseCharset("ISO-2022-JP", "UTF-8");
  EXPECT_NE(choice.problem.find("shifts state"), std::string::npos) << choice.problem;
  // An unknown set must not get this reason; otherwise a phrase present in every refusal would
  // pass the check above.
  EXPECT_EQ(ChooseCharset("NO-SUCH-SET", "UTF-8").problem.find("shifts state"), std::string::npos);
}

}  // namespace
}  // namespace orivane
