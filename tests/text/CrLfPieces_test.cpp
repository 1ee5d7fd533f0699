#include "text/CrLfPieces.h"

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
class CrLfPiecesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(CrLfPiecesTest, EndAtCrLfOnly) {
  const LinesCase& c = GetParam();
  for (std::size_t split = 0; split <= c.banner.size(); ++split) {
    // The lines, as a reader puts them together from the pieces; a last one without its CR LF
    // is a line unless it is empty.
    std::vector<Bytes> lines{Bytes()};
    const auto piece = [&lines](BytesView bytes) { lines.back().append(bytes); };
    const auto end = [&lines] { lines.emplace_back(); };
    CrLfPieces splitter;
    splitter.Feed(BytesView(c.banner).substr(0, split), piece, end);
    splitter.Feed(BytesView(c.banner).substr(split), piece, end);
    splitter.Finish(piece);
    if (lines.back().empty()) lines.pop_back();
    EXPECT_EQ(lines, c.lines) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrLfPiecesTest,
    testing::Values(LinesCase{"Banner", "  ##\r\n # #\r\n\r\n", {"  ##", " # #", ""}},
                    LinesCase{"EveryByteKept", "\0\xDB\x7F\r\n"_bytes, {"\0\xDB\x7F"_bytes}},
                    LinesCase{"LoneCrAndLfAreGlyphs", "\r#\n\r\n\n\r\r\n", {"\r#\n", "\n\r"}},
                    LinesCase{"CrBeforeCrLf", "#\r\r\n", {"#\r"}},
                    LinesCase{"LastLineWithoutItsEnd", "#\r\n##", {"#", "##"}},
                    LinesCase{"LastByteACr", "#\r", {"#\r"}}, LinesCase{"Empty", "", {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
