/*
 * Checks the code page 437 tables in both directions. Bytes 128 to 255 are compared with what
 * iconv converts, bytes 0 to 127 with a list of symbols and with ASCII, and the way back from code
 * point to byte is then tested against the forward table.
 */
#include "cp437/Cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace orivane {
namespace {

// The upper half checked against the C library's own IBM437 table, an independent source.
TEST(Cp437, UpperHalfMatchesTheSystemCodePageTable) {
  iconv_t converter = iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter here";
  for (int byte = 128; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8] = {};
    // iconv moves both pointers on and counts both lengths down, so they are set up afresh for
    // each byte.
    char* inPointer = &in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
              static_cast<size_t>(-1));
    // outPointer now stands just past the last byte written, so the range from out is the UTF-8
    // text: two bytes for 128, which is U+00C7.
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(byte)), std::string(out, outPointer)) << byte;
  }
  iconv_close(converter);
}

// The control range shows the PC's symbols, not control characters.
TEST(Cp437, ControlRangeShowsThePcSymbols) {
  const char32_t expected[32] = {
      U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
      U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
      U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
      U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
  for (int byte = 0; byte < 32; ++byte) {
    EXPECT_EQ(Cp437ToCodePoint(static_cast<std::uint8_t>(byte)), expected[byte]) << byte;
  }
  EXPECT_EQ(Cp437ToCodePoint(127), U'\u2302');
  for (int byte = 32; byte < 127; ++byte) {
    EXPECT_EQ(Cp437ToCodePoint(static_cast<std::uint8_t>(byte)), static_cast<char32_t>(byte));
  }
}

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
  // Starts at 1 because bytes 0 and 32 both show a blank, and one code point can lead back to only
  // one of them.
  for (int byte = 1; byte < 256; ++byte) {
    const auto back = CodePointToCp437(Cp437ToCodePoint(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, byte);
  }
  EXPECT_EQ(CodePointToCp437(U'\u03B2'), 225) << "beta typed for the sharp s";
  EXPECT_FALSE(CodePointToCp437(U'\u20AC')) << "the euro sign has no glyph";
}

}  // namespace
}  // namespace orivane
