#include "drawing/BannerPainter.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Font.h"

namespace orivane::drawing {

namespace {

// Each glyph as its outlines in dots, from our own font: byte j of a code is dot row j from the
// top, the bit of value 128 the leftmost dot.
std::array<std::vector<Outline>, 256> FontOutlines() {
  std::array<std::vector<Outline>, 256> outlines;
  const auto& font = FontTable();
  for (std::size_t code = 0; code < 256; ++code) {
    InkGrid grid{8, 8, std::vector<std::uint8_t>(64, 0)};
    for (std::size_t row = 0; row < 8; ++row) {
      const unsigned byte = font[code * 8 + row];
      for (std::size_t dot = 0; dot < 8; ++dot) grid.ink[row * 8 + dot] = (byte >> (7 - dot)) & 1u;
    }
    for (auto& area : InkAreas(grid)) {
      for (auto& outline : area) outlines[code].push_back(std::move(outline));
    }
  }
  return outlines;
}

void AppendOutline(cairo_t* cr, const Outline& outline, double x, double y, double unitX,
                   double unitY) {
  if (outline.empty()) return;
  cairo_move_to(cr, x + outline[0].x * unitX, y + outline[0].y * unitY);
  for (std::size_t i = 1; i < outline.size(); ++i) {
    cairo_line_to(cr, x + outline[i].x * unitX, y + outline[i].y * unitY);
  }
  cairo_close_path(cr);
}

std::uint64_t BlockHash(const std::vector<std::string>& lines, const BannerBlock& block) {
  std::uint64_t hash = block.count;
  for (std::size_t i = block.first; i < block.first + block.count; ++i) {
    hash = hash * 1099511628211ull ^ std::hash<std::string_view>()(lines[i]);
  }
  return hash;
}

bool SameBlock(const std::vector<std::string>& lines, const BannerBlock& a, const BannerBlock& b) {
  if (a.count != b.count) return false;
  for (std::size_t i = 0; i < a.count; ++i) {
    if (lines[a.first + i] != lines[b.first + i]) return false;
  }
  return true;
}

constexpr double kMarkLength = 12;
constexpr double kMarkGap = 3;
constexpr double kMarkLine = 0.3;
// Page numbers: our glyphs at two thirds of a letter's byte.
constexpr double kNumberWidth = kColumnWidth * 2 / 3;
constexpr double kNumberHeight = kLineHeight * 2 / 3;

}  // namespace

BannerPainter::BannerPainter(const std::vector<std::string>& lines, const BannerGrid& grid,
                             const PictureLayout& layout, Drawing drawing)
    : lines_(lines), grid_(grid), layout_(layout), drawing_(drawing), glyphOutlines_(FontOutlines()) {}

BannerPainter::~BannerPainter() {
  if (letterFont_ != nullptr) cairo_font_face_destroy(letterFont_);
  if (glyphFont_ != nullptr) cairo_font_face_destroy(glyphFont_);
}

void BannerPainter::AppendGlyphInk(cairo_t* cr, std::uint8_t code, double x, double y,
                                   double width, double height) {
  for (const Outline& outline : glyphOutlines_[code]) {
    AppendOutline(cr, outline, x, y, width / 8, height / 8);
  }
}

InkGrid BannerPainter::SolidDots(const BannerBlock& block) const {
  InkGrid dots{8, static_cast<int>(block.count), std::vector<std::uint8_t>(8 * block.count, 0)};
  for (std::size_t row = 0; row < block.count; ++row) {
    const std::uint8_t bits =
        LineDots(PictureBytes(lines_[block.first + row], grid_), grid_, block.wide);
    for (std::size_t dot = 0; dot < 8; ++dot) dots.ink[row * 8 + dot] = (bits >> dot) & 1u;
  }
  return dots;
}

// The areas of a solid letter's dots, each its outline and its holes' filled by itself.
void BannerPainter::FillSolidAreas(cairo_t* cr, const BannerBlock& block) {
  const double dotWidth = static_cast<double>(grid_.DotWidth()) * kColumnWidth;
  for (const auto& area : InkAreas(SolidDots(block))) {
    for (const Outline& outline : area) AppendOutline(cr, outline, 0, 0, dotWidth, kLineHeight);
    cairo_fill(cr);
  }
}

// The glyphs of one letter's bytes in its own points, as a path.
void BannerPainter::AppendLetterInk(cairo_t* cr, const BannerBlock& block) {
  for (std::size_t row = 0; row < block.count; ++row) {
    const std::string_view bytes = PictureBytes(lines_[block.first + row], grid_);
    for (std::size_t column = 0; column < bytes.size(); ++column) {
      const auto code = static_cast<std::uint8_t>(bytes[column]);
      AppendGlyphInk(cr, code, static_cast<double>(column) * kColumnWidth,
                     static_cast<double>(row) * kLineHeight, kColumnWidth, kLineHeight);
    }
  }
}

namespace {

const cairo_user_data_key_t kPainterKey{};

}  // namespace

// Our 8x8 font as a cairo font: a glyph is a byte's cell, 1/10 by 1/6 inch in font units. A PDF
// holds each glyph once (a Type 3 glyph) and a line of a letter as a line of text.
cairo_status_t BannerPainter::RenderGlyph(cairo_scaled_font_t* font, unsigned long code,
                                          cairo_t* cr, cairo_text_extents_t* extents) {
  // Each glyph moves on by its cell, so a line of a letter is one string.
  extents->x_advance = kColumnWidth;
  extents->y_advance = 0;
  auto* painter = static_cast<BannerPainter*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kPainterKey));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  painter->AppendGlyphInk(cr, static_cast<std::uint8_t>(code & 0xFF), 0, 0, kColumnWidth,
                          kLineHeight);
  cairo_fill(cr);
  return CAIRO_STATUS_SUCCESS;
}

void BannerPainter::UseGlyphFont(cairo_t* cr, double size) {
  if (glyphFont_ == nullptr) {
    glyphFont_ = cairo_user_font_face_create();
    cairo_user_font_face_set_init_func(glyphFont_, SizeGlyphs);
    cairo_user_font_face_set_render_glyph_func(glyphFont_, RenderGlyph);
    cairo_font_face_set_user_data(glyphFont_, &kPainterKey, this, nullptr);
  }
  UseFont(cr, glyphFont_, size);
}

void BannerPainter::UseFont(cairo_t* cr, cairo_font_face_t* face, double size) {
  cairo_set_font_face(cr, face);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, size, size);
  cairo_set_font_matrix(cr, &matrix);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

std::size_t BannerPainter::LetterGlyph(std::size_t index) {
  const BannerBlock& block = grid_.blocks[index];
  std::vector<std::size_t>& alike = glyphsByHash_[BlockHash(lines_, block)];
  for (const std::size_t glyph : alike) {
    if (SameBlock(lines_, grid_.blocks[distinct_[glyph]], block)) return glyph;
  }
  alike.push_back(distinct_.size());
  distinct_.push_back(index);
  return distinct_.size() - 1;
}

// A letter is a glyph of a font of its own, drawn once for every letter like it and placed as
// text: a PDF holds each distinct letter once (a Type 3 glyph), its bytes as text in our 8x8 font,
// and a page no more than the letters' positions. In solid mode each area of ink is a fill of its
// own, so that an SVG has one outline (and its holes) a shape.
cairo_status_t BannerPainter::RenderLetter(cairo_scaled_font_t* font, unsigned long glyph,
                                           cairo_t* cr, cairo_text_extents_t* extents) {
  auto* painter = static_cast<BannerPainter*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kPainterKey));
  const BannerBlock& block = painter->grid_.blocks[painter->distinct_[glyph]];
  extents->x_bearing = 0;
  extents->y_bearing = 0;
  extents->width = static_cast<double>(painter->grid_.columns) * kColumnWidth;
  extents->height = static_cast<double>(block.count) * kLineHeight;
  extents->x_advance = 0;
  extents->y_advance = 0;
  if (painter->layout_.solid) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    painter->FillSolidAreas(cr, block);
    return CAIRO_STATUS_SUCCESS;
  }
  painter->UseGlyphFont(cr, 1);
  std::vector<cairo_glyph_t> glyphs;
  for (std::size_t row = 0; row < block.count; ++row) {
    const std::string_view bytes = PictureBytes(painter->lines_[block.first + row], painter->grid_);
    for (std::size_t column = 0; column < bytes.size(); ++column) {
      const auto code = static_cast<std::uint8_t>(bytes[column]);
      if (painter->glyphOutlines_[code].empty()) continue;
      glyphs.push_back({code, static_cast<double>(column) * kColumnWidth,
                        static_cast<double>(row) * kLineHeight});
    }
  }
  if (!glyphs.empty()) cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  return CAIRO_STATUS_SUCCESS;
}

// A font's size as a whole, which cairo takes for how far any glyph may reach from where it is
// placed: wrong, it clips the glyphs it draws.
cairo_status_t BannerPainter::SizeLetters(cairo_scaled_font_t* font, cairo_t*,
                                          cairo_font_extents_t* extents) {
  auto* painter = static_cast<BannerPainter*>(
      cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kPainterKey));
  std::size_t tallest = 0;
  for (const BannerBlock& block : painter->grid_.blocks) tallest = std::max(tallest, block.count);
  extents->ascent = 0;
  extents->descent = static_cast<double>(tallest) * kLineHeight;
  extents->height = extents->descent;
  extents->max_x_advance = static_cast<double>(painter->grid_.columns) * kColumnWidth;
  extents->max_y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t BannerPainter::SizeGlyphs(cairo_scaled_font_t*, cairo_t*,
                                         cairo_font_extents_t* extents) {
  extents->ascent = 0;
  extents->descent = kLineHeight;
  extents->height = kLineHeight;
  extents->max_x_advance = kColumnWidth;
  extents->max_y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

void BannerPainter::UseLetterFont(cairo_t* cr) {
  if (letterFont_ == nullptr) {
    letterFont_ = cairo_user_font_face_create();
    cairo_user_font_face_set_init_func(letterFont_, SizeLetters);
    cairo_user_font_face_set_render_glyph_func(letterFont_, RenderLetter);
    cairo_font_face_set_user_data(letterFont_, &kPainterKey, this, nullptr);
  }
  UseFont(cr, letterFont_, layout_.zoom);
}

void BannerPainter::PaintLetters(cairo_t* cr, std::size_t index, double from, double to) {
  const PlacedPage& page = layout_.pages[index];
  std::vector<cairo_glyph_t> letters;
  for (std::size_t block = page.firstBlock; block < page.endBlock; ++block) {
    const BannerBlock& letter = grid_.blocks[block];
    const double top = layout_.top + static_cast<double>(letter.first - page.firstLine) *
                                         layout_.LineHeight();
    const double bottom = top + static_cast<double>(letter.count) * layout_.LineHeight();
    if (bottom < from) continue;
    if (top > to) break;
    if (drawing_ == Drawing::kText) {
      letters.push_back({LetterGlyph(block), layout_.left, top});
      continue;
    }
    cairo_save(cr);
    cairo_translate(cr, layout_.left, top);
    cairo_scale(cr, layout_.zoom, layout_.zoom);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (layout_.solid) {
      FillSolidAreas(cr, letter);
    } else {
      AppendLetterInk(cr, letter);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  if (letters.empty()) return;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  UseLetterFont(cr);
  cairo_show_glyphs(cr, letters.data(), static_cast<int>(letters.size()));
  cairo_restore(cr);
}

void BannerPainter::PaintNumber(cairo_t* cr, const PlacedPage& page, std::size_t number) {
  const std::string digits = std::to_string(number);
  const double y = page.length - layout_.numberTop;
  double x = page.width - layout_.numberRight - static_cast<double>(digits.size()) * kNumberWidth;
  std::vector<cairo_glyph_t> glyphs;
  for (const char digit : digits) {
    glyphs.push_back({static_cast<unsigned long>(digit), x, y});
    x += kNumberWidth;
  }
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  UseGlyphFont(cr, kNumberWidth / kColumnWidth);
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_restore(cr);
}

// Short rules outside the letters' left and right edges at the height where one sheet's letters
// end and the next one's begin: laid edge to edge, the rules of two sheets make one line.
void BannerPainter::PaintMarks(cairo_t* cr, double y) {
  const double left = layout_.left;
  const double right = layout_.left + layout_.width;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kMarkLine);
  const double reachLeft = layout_.reachLeft;
  const double reachRight = std::max(layout_.reachRight, reachLeft);
  cairo_move_to(cr, std::max(reachLeft, left - kMarkGap - kMarkLength), y);
  cairo_line_to(cr, std::max(reachLeft, left - kMarkGap), y);
  cairo_move_to(cr, std::min(reachRight, right + kMarkGap), y);
  cairo_line_to(cr, std::min(reachRight, right + kMarkGap + kMarkLength), y);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void BannerPainter::PaintPage(cairo_t* cr, std::size_t index) {
  const PlacedPage& page = layout_.pages[index];
  PaintLetters(cr, index, 0, page.length);
  if (!layout_.numbered) return;
  PaintNumber(cr, page, index + 1);
  if (index > 0) PaintMarks(cr, layout_.top);
  if (index + 1 < layout_.pages.size()) {
    PaintMarks(cr, layout_.top + static_cast<double>(page.lines) * layout_.LineHeight());
  }
}

}  // namespace orivane::drawing
