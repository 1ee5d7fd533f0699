/*
 * Checks how banner bytes fed in pieces come back from Finish as lines, with CR LF removed and
 * every other byte kept.
 */
#include "spooler/BannerFileLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BytesTesting.h"

namespace orivane {
namespace {

struct LinesCase {
  const char* name;
  Bytes banner;
  std::vector<Bytes> lines;
};

// The bytes split at every place, so a CR LF that spans two pieces ends a line as in one.
class BannerFileLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(BannerFileLinesTest, EndAtCrLfOnly) {
  const LinesCase& c = GetParam();
  // Both ends are included, so an empty piece comes first or last; the empty banner still gets one
  // round, with two empty pieces.
  for (std::size_t split = 0; split <= c.banner.size(); ++split) {
    BannerFileLines lines;
    lines.Feed(BytesView(c.banner).substr(0, split));
    lines.Feed(BytesView(c.banner).substr(split));
    EXPECT_EQ(lines.Finish(), c.lines) << "split at " << split;
  }
}

// Only the LF right after a CR pairs with it: "#\r\r\n" gives "#\r", and a CR as the last byte
// stays in its line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerFileLinesTest,
    testing::Values(LinesCase{"Banner", "  ##\r\n # #\r\n\r\n", {"  ##", " # #", ""}},
                    LinesCase{"EveryByteKept", "\0\xDB\x7F\r\n"_bytes, {"\0\xDB\x7F"_bytes}},
                    LinesCase{"LoneCrAndLfAreGlyphs", "\r#\n\r\n\n\r\r\n", {"\r#\n", "\n\r"}},
                    LinesCase{"CrBeforeCrLf", "#\r\r\n", {"#\r"}},
                    LinesCase{"LastLineWithoutItsEnd", "#\r\n##", {"#", "##"}},
                    LinesCase{"LastByteACr", "#\r", {"#\r"}}, LinesCase{"Empty", "", {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
