#pragma once

#include <array>
#include <cstdint>

namespace orivane::font {

// One code's glyph as the font table holds it: eight row bytes, top row first, the bit of value
// 128 the leftmost dot.
struct GlyphEntry {
  std::uint8_t code;
  std::array<std::uint8_t, 8> rows;
};

// A glyph row as drawn in source: exactly eight characters, 'X' a dot and '.' none. Only a string
// literal of eight characters binds to this type, so a short or long row does not compile.
using PictureRow = char[9];

// Any other character in a row throws, which inside a consteval call stops the build.
consteval std::uint8_t RowByte(const PictureRow& row) {
  std::uint8_t byte = 0;
  for (int dot = 0; dot < 8; ++dot) {
    if (row[dot] == 'X') {
      byte = static_cast<std::uint8_t>(byte | (0x80 >> dot));
    } else if (row[dot] != '.') {
      throw "a glyph row holds only 'X' and '.'";
    }
  }
  if (row[8] != '\0') throw "a glyph row is eight dots long";
  return byte;
}

// The glyph of one code drawn as eight rows, top row first. Evaluated at compile time only, so the
// pictures cost nothing at run time and a malformed one is a build error.
consteval GlyphEntry Glyph(int code, const PictureRow& row1, const PictureRow& row2,
                           const PictureRow& row3, const PictureRow& row4, const PictureRow& row5,
                           const PictureRow& row6, const PictureRow& row7, const PictureRow& row8) {
  if (code < 0 || code > 255) throw "a glyph code lies in 0..255";
  return {static_cast<std::uint8_t>(code),
          {RowByte(row1), RowByte(row2), RowByte(row3), RowByte(row4), RowByte(row5), RowByte(row6),
           RowByte(row7), RowByte(row8)}};
}

}  // namespace orivane::font
