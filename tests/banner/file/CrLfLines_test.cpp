/*
 * Checks that a byte stream is split into lines at CR LF alone, however it is cut into pieces.
 * Each case is fed to a fresh splitter in two parts, and Finish then hands over whatever the last
 * CR LF left behind.
 */
#include "banner/file/CrLfLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BytesTesting.h"

namespace orivane {
namespace {

struct LinesCase {
  const char* name;
  Bytes banner;
  // Without their CR LF; an empty line counts, but nothing follows a final CR LF.
  std::vector<Bytes> lines;
};

// The bytes split at every place, so a CR LF that spans two pieces ends a line as in one.
class CrLfLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(CrLfLinesTest, EndAtCrLfOnly) {
  const LinesCase& c = GetParam();
  // Both ends are included, so an empty piece is fed first or last too.
  for (std::size_t split = 0; split <= c.banner.size(); ++split) {
    std::vector<Bytes> lines;
    // Copies the line, so the comparison does not depend on how long the view stays valid.
    const auto take = [&lines](BytesView line) { lines.emplace_back(line); };
    CrLfLines splitter;
    splitter.Feed(BytesView(c.banner).substr(0, split), take);
    splitter.Feed(BytesView(c.banner).substr(split), take);
    splitter.Finish(take);
    EXPECT_EQ(lines, c.lines) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrLfLinesTest,
    testing::Values(LinesCase{"Banner", "  ##\r\n # #\r\n\r\n", {"  ##", " # #", ""}},
                    LinesCase{"EveryByteKept", "\0\xDB\x7F\r\n"_bytes, {"\0\xDB\x7F"_bytes}},
                    LinesCase{"LoneCrAndLfAreGlyphs", "\r#\n\r\n\n\r\r\n", {"\r#\n", "\n\r"}},
                    LinesCase{"CrBeforeCrLf", "#\r\r\n", {"#\r"}},
                    LinesCase{"LastLineWithoutItsEnd", "#\r\n##", {"#", "##"}},
                    LinesCase{"LastByteACr", "#\r", {"#\r"}}, LinesCase{"Empty", "", {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
