/*
 * Checks how the value of a setting becomes a PrintAs route and which warning goes with it. Each
 * row pairs a value with the route and warning expected; the test body passes the value to
 * PrintAsFromSetting, whose callback collects what is said, and compares both results. The rows
 * pin down that letter case is ignored but a trailing blank is not, and that an unknown value
 * falls back to the same route as an unset or empty one, with a warning.
 */
#include "spooler/PrintAs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orivane {
namespace {

struct SettingCase {
  const char* name;
  std::optional<std::string> value;  // none: unset
  PrintAs as;
  // Compared word for word with the one warning said.
  const char* warning;  // nullptr: none
};

class PrintAsSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(PrintAsSetting, ChoosesTheRouteAndWarnsOfWhatItDoesNotKnow) {
  const SettingCase& c = GetParam();
  std::vector<std::string> warnings;
  // Unset goes in as a null pointer, so it stays distinct from the empty string.
  const PrintAs as = PrintAsFromSetting(c.value ? c.value->c_str() : nullptr,
                                        [&](const std::string& said) { warnings.push_back(said); });
  EXPECT_EQ(as, c.as);
  if (c.warning) {
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
  } else {
    // front() is evaluated only when the check fails, so never on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintAsSetting,
    testing::Values(
        SettingCase{"Unset", std::nullopt, PrintAs::kAsQueueTakes, nullptr},
        SettingCase{"Empty", "", PrintAs::kAsQueueTakes, nullptr},
        SettingCase{"Text", "text", PrintAs::kText, nullptr},
        SettingCase{"TextInCapitals", "TEXT", PrintAs::kText, nullptr},
        SettingCase{"Pdf", "pdf", PrintAs::kPicture, nullptr},
        SettingCase{"PdfMixedCase", "Pdf", PrintAs::kPicture, nullptr},
        SettingCase{"Unknown", "txt", PrintAs::kAsQueueTakes,
                    "ORIVANE_PRINT_AS='txt' is neither pdf nor text: printing the banner as the "
                    "printer takes it"},
        SettingCase{"TextWithABlank", "text ", PrintAs::kAsQueueTakes,
                    "ORIVANE_PRINT_AS='text ' is neither pdf nor text: printing the banner as the "
                    "printer takes it"},
        SettingCase{"ControlCharacterShownQuoted", "a\nb", PrintAs::kAsQueueTakes,
                    "ORIVANE_PRINT_AS='a'$'\\n''b' is neither pdf nor text: printing the banner as "
                    "the printer takes it"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
