#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "banner/file/BannerGeometry.h"
#include "banner/file/BannerLetters.h"

namespace orivane {

// What a picture of a banner is written as.
enum class PictureFormat { kPdf, kSvg, kPng };

// The glyph a cell's byte is drawn with instead of our own font's: a letter of another font
// built from itself, whose cells hold a byte its text does not use. `width` x `height` dots, row
// by row from the top, 1 for ink; the glyph fills its cell whatever its size.
struct PictureGlyph {
  std::uint8_t byte = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> dots;
};

// A picture of a banner, drawn from its letters as the banner file holds them, so a banner made
// now and one read back from a file are drawn alike.
struct PictureRequest {
  PictureFormat format = PictureFormat::kPdf;
  BannerLetters banner;  // code page 437 bytes
  // The dots across each line of a letter: the height of the font its glyphs came from. Our
  // own font's, and a banner file's, are 8.
  int rows = kOwnGlyphRows;
  // A dot's size (3 x scale bytes across, scale lines down); 0: read from the letters, as a
  // banner file's is, where a letter of 8 x scale lines tells it.
  int scale = 0;
  // The bytes drawn with a glyph of their own; every other byte in our 8x8 font.
  std::vector<PictureGlyph> glyphs;
  // The sheet in points (1/72 inch), across and down. A paged PDF is laid out on it; a strip
  // is as wide as `pageWidth` and as long as the banner.
  double pageWidth = 595.0;
  double pageLength = 842.0;
  // What the printer cannot reach at each edge of the sheet, in points: the letters, the page
  // numbers and the marks stay inside what is left.
  double marginLeft = 0;
  double marginRight = 0;
  double marginTop = 0;
  double marginBottom = 0;
  bool strip = false;         // SVG and PNG are strips whatever this says
  std::optional<bool> solid;  // none: solid where the banner's fill is a block or a shade
  bool fit = false;           // the letters as wide as the printable width
  int dpi = 96;               // PNG only
  // The sheet is the system's default paper (libpaper: PAPERSIZE, /etc/papersize) rather than
  // pageWidth by pageLength; a strip then is as wide as that paper.
  bool defaultPaper = false;
  // What a reader shows as the document's name (a PDF's /Title): the output file's name, or the
  // start of the banner's text, in UTF-8.
  std::string title;
};

// Whether the picture was drawn, and why not in words for a message when it was not.
struct PictureOutcome {
  bool drawn = false;
  std::string problem;
  // The request itself cannot be drawn (a PNG longer than a PNG may be): a usage error, and
  // nothing was written.
  bool refused = false;
  // Not 0: a write to the caller's descriptor failed with this errno value, and `problem` is the
  // system's words for it.
  int writeError = 0;
  // The drawing ran out of memory; `problem` is "out of memory".
  bool outOfMemory = false;
};

// Draws `request` into `fd`, which stays the caller's, from where it stands. The drawing lives in
// a module of its own, loaded at the first call, so that a run that draws no picture never loads
// the graphics libraries; a module or library that cannot be loaded is a problem that says so.
PictureOutcome DrawPicture(const PictureRequest& request, int fd);

// Whether `request` can be drawn, told before anything is written: `drawn` when it can, else the
// problem (`refused` for a request that is wrong in itself, as DrawPicture would say it).
PictureOutcome CheckPicture(const PictureRequest& request);

}  // namespace orivane
