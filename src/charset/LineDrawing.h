#pragma once

#include <cstdint>
#include <string>

namespace orivane {

// A terminal's line-drawing characters, the VT100's special graphics, as its terminfo entry
// describes them. Terminals that cannot take the PC's box drawing as characters of their set (an
// ASCII or Latin-1 locale) can still draw its lines, corners and crossings this way.
struct LineDrawing {
  std::string pairs;   // acsc: for each character the terminal has, the VT100's letter and its own
  std::string enable;  // enacs, sent before the first switch; often empty
  std::string enter;   // smacs
  std::string leave;   // rmacs

  // The bytes that show the code page 437 glyph of `byte` as a line-drawing character, switched
  // to and back from, so that each stands alone; empty when the glyph has no such form or the
  // terminal lacks it. Double lines are drawn single: the VT100 has no double ones.
  std::string Glyph(std::uint8_t byte) const;
};

}  // namespace orivane
