#pragma once

#include <cstdint>

namespace orivane {

// The printable ASCII character a code page 437 glyph looks most like, for a terminal whose
// character set lacks the glyph. ASCII stands for itself and byte 0 is a blank. Lines are drawn
// as curses draws them without line-drawing characters: - and | for single lines, = for a double
// horizontal one, + wherever lines meet or turn. The shades get darker as : % #, the full block is
// #, the half blocks _ [ ] ", the arrows and triangles < > ^ v, accented letters their plain
// letter, Greek letters the Latin letter they are written with (or look like), the rest the
// nearest shape (the faces o O, the bullets o, the degree sign o, the house ^).
char Cp437ToAscii(std::uint8_t byte);

}  // namespace orivane
