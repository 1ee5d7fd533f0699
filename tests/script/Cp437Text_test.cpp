#include "script/Cp437Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BytesTesting.h"

namespace orivane {
namespace {

// The text of pieces read one after the other; the problem when there is one, its words (ASCII
// in these tests) taken byte for byte.
Bytes Read(const std::vector<std::string>& pieces, bool linesToBlanks = true,
           const TerminalCharset& charset = TerminalCharset()) {
  Cp437Text text(charset, linesToBlanks);
  for (const std::string& piece : pieces) {
    if (const Result<> added = text.Add(piece); !added)
      return "problem: " + support::BytesOf(added.Why());
  }
  if (const Result<> finished = text.Finish(); !finished) {
    return "problem: " + support::BytesOf(finished.Why());
  }
  return text.Text();
}

TEST(Cp437Text, LineEndsBecomeBlanksButTheLast) {
  EXPECT_EQ(Read({"one\ntwo\n"}), "one two");
  EXPECT_EQ(Read({"one\r\ntwo\r\n"}), "one two");
  EXPECT_EQ(Read({"one\r", "\ntwo\r", "\n"}), "one two") << "CR LF split between reads";
  EXPECT_EQ(Read({"one\n\ntwo"}), "one  two");
  EXPECT_EQ(Read({"\n"}), "");
  EXPECT_EQ(Read({"a\n\n"}), "a ");
  // A CR that ends no line is a character (the PC's note glyph), as it is without line ends.
  EXPECT_EQ(Read({"a\rb\r"}), "a\rb\r");
  EXPECT_EQ(Read({"a\nb\n"}, false), "a\nb\n");
}

TEST(Cp437Text, CharactersBecomeTheirCp437Bytes) {
  EXPECT_EQ(Read({"\xC3\xA9\xE2\x96\x88\xE2\x98\xBA\t\x7F"}), "\x82\xDB\x01\t\x7F");
  EXPECT_EQ(Read({"\xE2\x96", "\x88"}), "\xDB") << "a character split between reads";
  const std::optional<TerminalCharset> latin1 = TerminalCharset::Named("ISO-8859-1");
  ASSERT_TRUE(latin1);
  EXPECT_EQ(Read({"caf\xE9"}, true, *latin1), "caf\x82");
}

TEST(Cp437Text, ProblemsNameTheCharacterAndItsPosition) {
  EXPECT_EQ(Read({"a\nb\xE2\x82\xAC"}),
            "problem: character 4 of the text, U+20AC '\xE2\x82\xAC', has no form in code page "
            "437");
  EXPECT_EQ(Read({"ab\xFF"}), "problem: character 3 of the text (byte 0xFF) is not valid UTF-8");
  EXPECT_EQ(Read({"ab\xE2\x96"}),
            "problem: character 3 of the text (byte 0xE2 0x96) is not valid UTF-8")
      << "cut off at the end";
  // A character with no form is shown as typed, but a control character never raw.
  EXPECT_EQ(Read({"a\xC2\x85"}),
            "problem: character 2 of the text, U+0085 ''$'\\302\\205', has no form in code "
            "page 437");
}

// Forms of no character, or longer forms of one, are not UTF-8: not a letter, a line end or a
// character without a form.
TEST(Cp437Text, OverlongFormsSurrogatesAndValuesPastTheLastAreNotUtf8) {
  const struct {
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"ab\xE0\x81\x81", "character 3 of the text (byte 0xE0) is not valid UTF-8"},  // A
      {"a\xE0\x80\x8A"
       "b",
       "character 2 of the text (byte 0xE0) is not valid UTF-8"},                  // LF
      {"\xE0\x80\x80", "character 1 of the text (byte 0xE0) is not valid UTF-8"},  // NUL
      {"\xF0\x80\x81\x81", "character 1 of the text (byte 0xF0) is not valid UTF-8"},
      {"\xED\xA0\x80", "character 1 of the text (byte 0xED) is not valid UTF-8"},
      {"x\xF4\x90\x80\x80", "character 2 of the text (byte 0xF4) is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read({c.bytes}), "problem: " + support::BytesOf(c.problem)) << c.bytes;
    EXPECT_EQ(Read({c.bytes}, false), "problem: " + support::BytesOf(c.problem)) << c.bytes;
  }
}

TEST(Cp437Text, TheLimitIsCountedInCp437Bytes) {
  EXPECT_EQ(Read({std::string(32767, 'a')}).size(), 32767u);
  // Three bytes of UTF-8 are one byte of code page 437.
  std::string blocks;
  for (int i = 0; i < 32767; ++i) blocks += "\xE2\x96\x88";
  EXPECT_EQ(Read({blocks}).size(), 32767u);
  EXPECT_EQ(Read({std::string(32767, 'a'), "\n"}).size(), 32767u) << "the last line end is dropped";
  const Bytes tooLong = "problem: the text is longer than 32767 bytes, the most a banner takes";
  EXPECT_EQ(Read({std::string(32767, 'a'), "\nb"}), tooLong);
  // Said as soon as it is known: the pieces after it are not even looked at.
  Cp437Text text(TerminalCharset(), true);
  int taken = 0;
  Result<> added;
  while ((added = text.Add("y\n")) && taken < 100000) ++taken;
  EXPECT_EQ(taken, 16384) << "16384 y and 16383 blanks, the last line end held";
  EXPECT_EQ("problem: " + support::BytesOf(added.Why()), tooLong);
}

// Empty lines are blanks of the text too, and count as they come: `yes ''` is refused at the
// limit instead of read for ever.
TEST(Cp437Text, EmptyLinesCountAgainstTheLimitAsTheyCome) {
  const std::string tooLong = "the text is longer than 32767 bytes, the most a banner takes";
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    Cp437Text text(TerminalCharset(), true);
    int taken = 0;
    Result<> added;
    while ((added = text.Add(lineEnd)) && taken < 100000) ++taken;
    EXPECT_EQ(taken, 32768) << "32767 blanks and the last line end held";
    EXPECT_EQ(added.Why(), tooLong);
  }
  EXPECT_EQ(Read({std::string(32768, '\n')}), Bytes(32767, ' '));
  EXPECT_EQ(Read({"abc", std::string(32764, '\n'), "\n"}), "abc" + Bytes(32764, ' '));
  EXPECT_EQ(Read({"abc", std::string(32764, '\n'), "\n\n"}),
            "problem: " + support::BytesOf(tooLong));
  // A CR after a line end makes that line end a blank, whatever comes next.
  Cp437Text full(TerminalCharset(), true);
  EXPECT_TRUE(full.Add(std::string(32767, 'a') + "\n"));
  const Result<> added = full.Add("\r");
  EXPECT_FALSE(added);
  EXPECT_EQ(added.Why(), tooLong);
}

}  // namespace
}  // namespace orivane
