#include "banner/file/CrLfLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orivane {
namespace {

using namespace std::string_literals;

struct LinesCase {
  const char* name;
  std::string banner;
  std::vector<std::string> lines;
};

// The bytes split at every place, so a CR LF that spans two pieces ends a line as in one.
class CrLfLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(CrLfLinesTest, EndAtCrLfOnly) {
  const LinesCase& c = GetParam();
  for (std::size_t split = 0; split <= c.banner.size(); ++split) {
    std::vector<std::string> lines;
    const auto take = [&lines](std::string_view line) { lines.emplace_back(line); };
    CrLfLines splitter;
    splitter.Feed(std::string_view(c.banner).substr(0, split), take);
    splitter.Feed(std::string_view(c.banner).substr(split), take);
    splitter.Finish(take);
    EXPECT_EQ(lines, c.lines) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrLfLinesTest,
    testing::Values(LinesCase{"Banner", "  ##\r\n # #\r\n\r\n", {"  ##", " # #", ""}},
                    LinesCase{"EveryByteKept", "\0\xDB\x7F\r\n"s, {"\0\xDB\x7F"s}},
                    LinesCase{"LoneCrAndLfAreGlyphs", "\r#\n\r\n\n\r\r\n", {"\r#\n", "\n\r"}},
                    LinesCase{"CrBeforeCrLf", "#\r\r\n", {"#\r"}},
                    LinesCase{"LastLineWithoutItsEnd", "#\r\n##", {"#", "##"}},
                    LinesCase{"LastByteACr", "#\r", {"#\r"}}, LinesCase{"Empty", "", {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
