#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "terminal/Terminfo.h"

namespace orivane {
namespace {

struct DrawnCase {
  const char* term;
  std::uint8_t byte;
  std::string bytes;  // what the glyph is sent as; empty for none
};

void PrintTo(const DrawnCase& c, std::ostream* out) { *out << c.term << " " << int{c.byte}; }

class LineDrawingOf : public testing::TestWithParam<DrawnCase> {};

TEST_P(LineDrawingOf, SwitchesToTheGlyphAndBack) {
  const LineDrawing drawing = ReadLineDrawing(GetParam().term, STDOUT_FILENO);
  EXPECT_EQ(drawing.Glyph(GetParam().byte), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, LineDrawingOf,
    testing::Values(
        // xterm designates the special graphics as G0 and back.
        DrawnCase{"xterm-256color", 196, "\x1b(0q\x1b(B"},
        DrawnCase{"xterm-256color", 205, "\x1b(0q\x1b(B"},  // double lines drawn single
        DrawnCase{"xterm-256color", 201, "\x1b(0l\x1b(B"},
        DrawnCase{"xterm-256color", 177, "\x1b(0a\x1b(B"},
        DrawnCase{"xterm-256color", 219, ""},  // xterm has no block among them
        DrawnCase{"xterm-256color", 'A', ""}, DrawnCase{"xterm-256color", 130, ""},
        // The VT100 shifts to G1, which enacs makes the special graphics.
        DrawnCase{"vt100", 197, "\x1b(B\x1b)0\x0en\x0f"},
        // The Linux console, screen and tmux ignore the switch when they take UTF-8, which they
        // may do whatever the locale says: their lines stay stand-ins.
        DrawnCase{"linux", 196, ""}, DrawnCase{"screen", 196, ""},
        DrawnCase{"tmux-256color", 196, ""}, DrawnCase{"dumb", 196, ""},
        DrawnCase{"no-such-terminal", 196, ""}));

}  // namespace
}  // namespace orivane
