/*
 * Checks how code page 437 bytes become terminal text: a CR LF pair stays a line end, and other
 * bytes become the glyphs the character set has for them.
 */
#include "script/OutputEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orivane {
namespace {

// The encoder is taken by value, so a CR held back between pieces stays within one call. Finish
// gives out what is still held.
std::string Encode(const std::vector<std::string>& pieces,
                   OutputEncoder encoder = OutputEncoder()) {
  std::string out;
  for (const std::string& piece : pieces) out += encoder.Convert(piece);
  return out + encoder.Finish();
}

TEST(OutputEncoder, OnlyCrLfEndsALineEveryOtherByteIsItsGlyph) {
  EXPECT_EQ(Encode({"ab\r\n"}), "ab\r\n");
  EXPECT_EQ(Encode({"\n\r\x0C\t\r\n"}), "\xE2\x97\x99\xE2\x99\xAA\xE2\x99\x80\xE2\x97\x8B\r\n");
  // The length is given because a plain literal would end at byte 0.
  EXPECT_EQ(Encode({std::string("\0\xDB", 2)}), " \xE2\x96\x88") << "byte 0 a blank";
  EXPECT_EQ(Encode({"a\r", "\nb\r"}), "a\r\nb\xE2\x99\xAA") << "CR LF split, and a CR at the end";
}

TEST(OutputEncoder, OutsideUtf8EachGlyphIsWhatTheSetSendsForIt) {
  const std::optional<TerminalCharset> latin1 = TerminalCharset::Named("ISO-8859-1");
  ASSERT_TRUE(latin1);
  EXPECT_EQ(Encode({"caf\x82\r\n"}, OutputEncoder(*latin1)), "caf\xE9\r\n");
  EXPECT_EQ(Encode({"\xDB"}, OutputEncoder(*latin1)), std::string(latin1->Glyph(0xDB)));
}

}  // namespace
}  // namespace orivane
