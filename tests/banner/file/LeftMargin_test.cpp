#include "banner/file/LeftMargin.h"

#include <gtest/gtest.h>

#include <string>

#include "support/BytesTesting.h"

namespace orivane {
namespace {

struct MarginCase {
  const char* name;
  Bytes banner;
  std::uint64_t columns;
  Bytes cut;
};

// The margin counted and cut with the bytes split at every place, so a CR LF or a margin that
// spans two pieces is found as in one.
class LeftMargin : public testing::TestWithParam<MarginCase> {};

TEST_P(LeftMargin, IsTheBlanksEveryLineBeginsWith) {
  const MarginCase& c = GetParam();
  for (std::size_t split = 0; split <= c.banner.size(); ++split) {
    LeftMarginCount count;
    count.Feed(BytesView(c.banner).substr(0, split));
    count.Feed(BytesView(c.banner).substr(split));
    const std::uint64_t columns = count.Columns();
    EXPECT_EQ(columns, c.columns) << "split at " << split;
    LeftMarginCut cut(columns);
    Bytes text = cut.Cut(BytesView(c.banner).substr(0, split));
    text += cut.Cut(BytesView(c.banner).substr(split));
    text += cut.Finish();
    EXPECT_EQ(text, c.cut) << "split at " << split;
  }
}

// A picture counts the margin over the lines it has already split: the same count.
TEST_P(LeftMargin, IsTheSameCountedLineByLine) {
  const MarginCase& c = GetParam();
  LeftMarginCount count;
  Bytes line;
  CrLfPieces split;
  split.Feed(
      c.banner, [&line](BytesView piece) { line.append(piece); },
      [&] {
        count.AddLine(line);
        line.clear();
      });
  split.Finish([&line](BytesView piece) { line.append(piece); });
  if (!line.empty()) count.AddLine(line);
  EXPECT_EQ(count.Columns(), c.columns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftMargin,
    testing::Values(MarginCase{"Banner", "   ##\r\n  # #\r\n\r\n   ##\r\n\r\n", 2,
                               " ##\r\n# #\r\n\r\n ##\r\n\r\n"},
                    MarginCase{"ByteZeroIsABlank", "\0\0 #\r\n\0 ##\r\n"_bytes, 2, " #\r\n##\r\n"},
                    MarginCase{"NoMargin", "#\r\n  #\r\n", 0, "#\r\n  #\r\n"},
                    MarginCase{"BlanksAloneKeepOne", "    \r\n      #\r\n", 3, " \r\n   #\r\n"},
                    MarginCase{"ALoneCrIsAGlyph", "  \r#\r\n   #\r\n", 2, "\r#\r\n #\r\n"},
                    MarginCase{"LastLineWithoutItsEnd", "  #\r\n   #", 2, "#\r\n #"},
                    MarginCase{"LastByteACr", "  #\r\n   #\r", 2, "#\r\n #\r"},
                    MarginCase{"Empty", "", 0, ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
