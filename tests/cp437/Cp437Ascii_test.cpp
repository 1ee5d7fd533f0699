#include "cp437/Cp437Ascii.h"

#include <gtest/gtest.h>

#include <string>

#include "cp437/Cp437.h"

namespace orivane {
namespace {

TEST(Cp437Ascii, EveryByteHasAPrintableStandIn) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = Cp437ToAscii(static_cast<std::uint8_t>(byte));
    EXPECT_GE(c, ' ') << byte;
    EXPECT_LT(c, '\x7f') << byte;
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(c, static_cast<char>(byte));
    }
  }
  // Box drawing (U+2500 to U+257F) only as the lines curses draws without line drawing.
  for (int byte = 128; byte < 256; ++byte) {
    const char32_t glyph = Cp437ToCodePoint(static_cast<std::uint8_t>(byte));
    if (glyph >= U'\u2500' && glyph <= U'\u257F') {
      EXPECT_NE(std::string("+-|=").find(Cp437ToAscii(static_cast<std::uint8_t>(byte))),
                std::string::npos)
          << byte;
    }
  }
}

}  // namespace
}  // namespace orivane
