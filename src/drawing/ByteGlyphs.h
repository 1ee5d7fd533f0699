#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/PictureRequest.h"

namespace orivane::drawing {

// A run of ink in a glyph: the dots [x0, x1) of the rows [y0, y1), top row 0.
struct InkRun {
  std::uint32_t x0, x1, y0, y1;
};

// The glyph a cell's byte is drawn with, as its runs of ink: a glyph fills its cell whatever its
// number of dots.
struct ByteGlyph {
  std::uint32_t width = 8;
  std::uint32_t height = 8;
  std::vector<std::uint8_t> bits;  // rows top first, (width + 7) / 8 bytes a row
  std::vector<InkRun> runs;        // rows that are alike are one run

  bool Dot(std::uint32_t x, std::uint32_t y) const {
    return (bits[y * RowBytes() + x / 8] >> (7 - x % 8)) & 1u;
  }
  std::uint32_t RowBytes() const { return (width + 7) / 8; }
  bool Inked() const { return !runs.empty(); }
};

// The 256 bytes' glyphs: those the request gives, our own 8x8 font for the rest.
std::array<ByteGlyph, 256> ByteGlyphs(std::span<const OrivaneGlyph> given);

}  // namespace orivane::drawing
