#pragma once

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/BannerGrid.h"
#include "drawing/InkOutlines.h"
#include "drawing/PictureLayout.h"

namespace orivane::drawing {

// Draws the letters of a laid-out banner onto a cairo context, in points: as text (every distinct
// letter drawn once, as a glyph of a font of its own, its bytes as text in our 8x8 font, and
// placed where it stands), or as the outlines themselves, each letter where it stands.
class BannerPainter {
 public:
  // kText for a PDF, and an SVG of glyphs; kOutlines for a PNG (band by band) and an SVG of solid
  // dots, which must hold each area of ink as a shape of its own.
  enum class Drawing { kText, kOutlines };

  BannerPainter(const std::vector<std::string>& lines, const BannerGrid& grid,
                const PictureLayout& layout, Drawing drawing);
  ~BannerPainter();
  BannerPainter(const BannerPainter&) = delete;
  BannerPainter& operator=(const BannerPainter&) = delete;

  // Page `index` of the layout whole: its letters, and on a banner of several pages its number
  // and the marks where it meets its neighbours.
  void PaintPage(cairo_t* cr, std::size_t index);
  // The letters of page `index` that reach into the points `from` to `to` down the page.
  void PaintLetters(cairo_t* cr, std::size_t index, double from, double to);

 private:
  static cairo_status_t RenderGlyph(cairo_scaled_font_t* font, unsigned long code, cairo_t* cr,
                                    cairo_text_extents_t* extents);
  static cairo_status_t RenderLetter(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cr,
                                     cairo_text_extents_t* extents);
  static cairo_status_t SizeLetters(cairo_scaled_font_t* font, cairo_t* cr,
                                    cairo_font_extents_t* extents);
  static cairo_status_t SizeGlyphs(cairo_scaled_font_t* font, cairo_t* cr,
                                   cairo_font_extents_t* extents);
  void UseGlyphFont(cairo_t* cr, double size);
  void UseLetterFont(cairo_t* cr);
  static void UseFont(cairo_t* cr, cairo_font_face_t* face, double size);
  std::size_t LetterGlyph(std::size_t block);
  void AppendLetterInk(cairo_t* cr, const BannerBlock& block);
  void AppendGlyphInk(cairo_t* cr, std::uint8_t code, double x, double y, double width,
                      double height);
  InkGrid SolidDots(const BannerBlock& block) const;
  void FillSolidAreas(cairo_t* cr, const BannerBlock& block);
  void PaintNumber(cairo_t* cr, const PlacedPage& page, std::size_t number);
  void PaintMarks(cairo_t* cr, double y);

  const std::vector<std::string>& lines_;
  const BannerGrid& grid_;
  const PictureLayout& layout_;
  Drawing drawing_;
  // Each byte's glyph: its size in dots (8 x 8 but for those of the request's own), its outlines.
  std::array<std::pair<int, int>, 256> glyphSizes_;
  std::array<std::vector<Outline>, 256> glyphOutlines_;
  cairo_font_face_t* glyphFont_ = nullptr;
  cairo_font_face_t* letterFont_ = nullptr;
  std::vector<std::size_t> distinct_;  // a glyph of the letter font: the first block of its kind
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> glyphsByHash_;
};

}  // namespace orivane::drawing
