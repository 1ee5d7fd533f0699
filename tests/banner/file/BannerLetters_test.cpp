#include "banner/file/BannerLetters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BytesTesting.h"

namespace orivane {
namespace {

// A banner file's letters, each as its lines, in the order they stand.
std::vector<std::vector<Bytes>> Spelled(const BannerLetters& letters) {
  std::vector<std::vector<Bytes>> spelled;
  for (const std::uint32_t index : letters.Sequence()) {
    const BannerLetters::Letter& letter = letters.Letters()[index];
    std::vector<Bytes> lines;
    std::uint32_t begin = 0;
    for (const std::uint32_t end : letter.lineEnds) {
      lines.push_back(letter.cells.substr(begin, end - begin));
      begin = end;
    }
    spelled.push_back(lines);
  }
  return spelled;
}

struct SplitCase {
  const char* name;
  Bytes bytes;
  std::vector<std::vector<Bytes>> letters;
};

class LettersOfAFile : public testing::TestWithParam<SplitCase> {};

// Only CR LF ends a line; an empty line ends a letter, and each empty line beyond it is a letter
// of no lines; the same letters whichever pieces the bytes come in.
TEST_P(LettersOfAFile, AreItsRunsOfLinesInAnyPieces) {
  const SplitCase& c = GetParam();
  for (std::size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
    BannerLetters letters;
    for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
      letters.Feed(BytesView(c.bytes).substr(at, piece));
    }
    letters.Finish();
    EXPECT_EQ(Spelled(letters), c.letters) << "in pieces of " << piece;
  }
}

// A block given again is not split again, yet comes to the same letters as its bytes fed anew,
// whether or not it began and ended between letters.
TEST_P(LettersOfAFile, AreTheSameFromABlockGivenAgain) {
  const SplitCase& c = GetParam();
  const Bytes other = "xy\r\n\r\n";
  BannerLetters blocks;
  BannerLetters bytes;
  for (const Bytes* block : {&c.bytes, &c.bytes, &other, &c.bytes, &c.bytes}) {
    blocks.FeedBlock(*block);
    bytes.Feed(*block);
  }
  blocks.Finish();
  bytes.Finish();
  EXPECT_EQ(blocks, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LettersOfAFile,
    testing::Values(SplitCase{"TwoLetters", "ab\r\ncd\r\n\r\nef\r\n\r\n", {{"ab", "cd"}, {"ef"}}},
                    SplitCase{"LastLineWithoutItsEnd", "ab\r\ncd", {{"ab", "cd"}}},
                    SplitCase{"LoneCrAndLfAreBytes", "a\rb\nc\r\n\r\n\r", {{"a\rb\nc"}, {"\r"}}},
                    SplitCase{"EmptyLinesBeforeAndBetween",
                              "\r\n\r\nab\r\n\r\n\r\ncd\r\n",
                              {{}, {}, {"ab"}, {}, {"cd"}}},
                    SplitCase{"LinesOfBlanksAreLines", "  \r\n#\r\n", {{"  ", "#"}}},
                    SplitCase{"Nothing", "", {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(BannerLetters, KeepsEachDistinctLetterOnce) {
  const BannerLetters letters =
      BannerLetters::Of({"ab", "cd", "", "ef", "", "ab", "cd", "", "ab", "", "ab", "cd"});
  EXPECT_EQ(letters.Letters().size(), 3u);
  EXPECT_EQ(letters.Sequence(), (std::vector<std::uint32_t>{0, 1, 0, 2, 0}));
  // Alike in their bytes, not in their lines: another letter.
  const BannerLetters split = BannerLetters::Of({"abc", "", "ab", "c"});
  EXPECT_EQ(split.Letters().size(), 2u);
}

// A letter holds its lines' bytes and no more, however unlike their lengths: one long line
// among many short ones is not padded into a rectangle.
TEST(BannerLetters, HoldsALettersBytesAsTheyAre) {
  std::vector<Bytes> lines(10000, "#");
  lines.front() = Bytes(1'000'000, '#');
  const BannerLetters letters = BannerLetters::Of(lines);
  ASSERT_EQ(letters.Letters().size(), 1u);
  const BannerLetters::Letter& letter = letters.Letters().front();
  EXPECT_EQ(letter.across, 1'000'000u);
  EXPECT_EQ(letter.down, 10000u);
  EXPECT_EQ(letter.cells.size(), 1'000'000u + 9999u);
}

TEST(BannerLetters, ACopyIsTheSameAndGoesOnAlike) {
  BannerLetters letters = BannerLetters::Of({"ab", "", "cd"});
  BannerLetters copy = letters;
  EXPECT_EQ(copy, letters);
  copy.AddLine("ab");
  copy.AddLine("");
  EXPECT_EQ(copy.Letters().size(), 2u) << "the copy still knows its letters";
  EXPECT_EQ(copy.Sequence().back(), 0u);
}

}  // namespace
}  // namespace orivane
