/*
 * Fills the table of 256 glyphs, copying dots from the caller's bitmap or the built-in font.
 * RunsOf then turns them into rectangles, so size and bits must be set first. A blank glyph ends
 * with no runs, which makes Inked false.
 */
#include "drawing/ByteGlyphs.h"

#include "engine/Font.h"

namespace orivane::drawing {

namespace {

// Runs of ink across each row, joined down where the rows below hold the same run.
std::vector<InkRun> RunsOf(const ByteGlyph& glyph) {
  std::vector<InkRun> runs;
  std::vector<std::size_t> open;  // runs that reach the row above
  for (std::uint32_t y = 0; y < glyph.height; ++y) {
    std::vector<std::size_t> reaching;
    for (std::uint32_t x = 0; x < glyph.width;) {
      if (!glyph.Dot(x, y)) {
        ++x;
        continue;
      }
      std::uint32_t end = x;
      while (end < glyph.width && glyph.Dot(end, y)) ++end;
      bool joined = false;
      for (const std::size_t i : open) {
        // Both ends must match to keep a run a rectangle: [2, 5) on rows 0 and 1 gives y1 = 2,
        // while [2, 6) on row 2 starts another.
        if (runs[i].x0 == x && runs[i].x1 == end) {
          runs[i].y1 = y + 1;
          reaching.push_back(i);
          joined = true;
          break;
        }
      }
      if (!joined) {
        reaching.push_back(runs.size());
        runs.push_back({x, end, y, y + 1});
      }
      x = end;
    }
    // A run absent from this row closes, so the same span after a gap starts anew.
    open = std::move(reaching);
  }
  return runs;
}

}  // namespace

std::array<ByteGlyph, 256> ByteGlyphs(std::span<const OrivaneGlyph> given) {
  std::array<ByteGlyph, 256> glyphs;
  const auto& font = FontTable();
  for (std::size_t code = 0; code < 256; ++code) {
    ByteGlyph& glyph = glyphs[code];
    if (code < given.size() && given[code].bits != nullptr && given[code].width > 0 &&
        given[code].height > 0) {
      glyph.width = given[code].width;
      glyph.height = given[code].height;
      glyph.bits.assign(given[code].bits,
                        given[code].bits + glyph.RowBytes() * std::size_t{glyph.height});
    } else {
      // Width and height keep their default of 8, so code 65 takes bytes 520 to 527.
      glyph.bits.assign(font.begin() + static_cast<std::ptrdiff_t>(code * 8),
                        font.begin() + static_cast<std::ptrdiff_t>(code * 8 + 8));
    }
    glyph.runs = RunsOf(glyph);
  }
  return glyphs;
}

}  // namespace orivane::drawing
