#pragma once

// What passes between the program and the drawing module: plain C data only (pointers, lengths,
// numbers), so that neither side's C++ library, its containers or its exceptions ever cross. The
// program links libstdc++ statically and the module the shared one; a std::string made by one
// and freed by the other is undefined.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { kOrivanePdf = 0, kOrivaneSvg = 1, kOrivanePng = 2 };

// The glyph a cell's byte is drawn with: `width` x `height` dots, rows top first, each row
// (width + 7) / 8 bytes with the leftmost dot the bit of value 128. A glyph fills its cell
// whatever its size.
struct OrivaneGlyph {
  uint32_t width;
  uint32_t height;
  const uint8_t* bits;
};

// One distinct letter of the banner: `down` lines, top line first, one byte per cell, one after the
// other in `cells`; line k ends at cells + lineEnds[k] (and begins where line k - 1 ends).
// `across` is the longest line's length. A letter of no lines stands for an empty line beyond
// the one that ends every letter.
struct OrivaneLetter {
  uint32_t across;
  uint32_t down;
  const uint8_t* cells;
  const uint32_t* lineEnds;
};

struct OrivanePictureRequest {
  uint32_t format;
  // Each byte's glyph, by the byte: a byte at or past `glyphCount`, or whose glyph has no bits,
  // is drawn in the module's own 8x8 font.
  const struct OrivaneGlyph* glyphs;
  uint32_t glyphCount;
  // The letters once each, and the banner as indices into them, each letter followed by the
  // empty line that ends it.
  const struct OrivaneLetter* letters;
  size_t letterCount;
  const uint32_t* sequence;
  size_t sequenceLength;
  // The sheet in points (1/72 inch), across and down.
  double pageWidth;
  double pageLength;
  // What the printer cannot reach at each edge of the sheet, in points: the letters, the page
  // numbers and the marks stay inside what is left.
  double marginLeft;
  double marginRight;
  double marginTop;
  double marginBottom;
  int32_t strip;         // a strip as wide as the sheet and as long as the banner
  int32_t solid;         // -1: solid where the fill is a block or a shade; else 0 or 1
  int32_t fit;           // the letters as wide as the printable width
  int32_t dpi;           // PNG only
  int32_t defaultPaper;  // the system's default paper (libpaper) instead of the size above
  // The dots across a letter's line: the height of the font its glyphs came from, 1 to 64; 0 is
  // our own font's 8, as a banner file's letters have.
  int32_t rows;
  // A dot's size, 3 x scale bytes across and scale lines down, 1 to 3; 0: read from the letters,
  // where one of 8 x scale lines tells it.
  int32_t scale;
  // The document's name (a PDF's /Title, an SVG's <title>), UTF-8.
  const char* title;
  size_t titleLength;
};

struct OrivanePictureOutcome {
  int32_t drawn;
  int32_t refused;     // the request is wrong in itself: nothing was written
  int32_t writeError;  // not 0: a write to the descriptor failed with this errno value
  int32_t outOfMemory;
  char problem[512];  // why not, in words; empty when drawn
};

struct OrivanePictureFunctions {
  uint64_t version;
  void (*draw)(const struct OrivanePictureRequest* request, int fd,
               struct OrivanePictureOutcome* outcome);
  void (*check)(const struct OrivanePictureRequest* request, struct OrivanePictureOutcome* outcome);
};

#ifdef __cplusplus
}
#endif
