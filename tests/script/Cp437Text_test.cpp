#include "script/Cp437Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orivane {
namespace {

// The text of pieces read one after the other; the problem when there is one.
std::string Read(const std::vector<std::string>& pieces, bool linesToBlanks = true,
                 const TerminalCharset& charset = TerminalCharset()) {
  Cp437Text text(charset, linesToBlanks);
  for (const std::string& piece : pieces) {
    if (!text.Add(piece)) return "problem: " + text.Problem();
  }
  if (!text.Finish()) return "problem: " + text.Problem();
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
}

TEST(Cp437Text, TheLimitIsCountedInCp437Bytes) {
  EXPECT_EQ(Read({std::string(32767, 'a')}).size(), 32767u);
  // Three bytes of UTF-8 are one byte of code page 437.
  std::string blocks;
  for (int i = 0; i < 32767; ++i) blocks += "\xE2\x96\x88";
  EXPECT_EQ(Read({blocks}).size(), 32767u);
  EXPECT_EQ(Read({std::string(32767, 'a'), "\n"}).size(), 32767u) << "the last line end is dropped";
  const std::string tooLong =
      "problem: the text is longer than 32767 bytes, the most a banner takes";
  EXPECT_EQ(Read({std::string(32767, 'a'), "\nb"}), tooLong);
  // Said as soon as it is known: the pieces after it are not even looked at.
  Cp437Text text(TerminalCharset(), true);
  int taken = 0;
  while (text.Add("y\n") && taken < 100000) ++taken;
  EXPECT_EQ(taken, 16384) << "16384 y and 16383 blanks, the last line end held";
  EXPECT_EQ("problem: " + text.Problem(), tooLong);
}

}  // namespace
}  // namespace orivane
