// An SVG strip: each byte's glyph a <symbol>, each distinct letter a <symbol> of <use>s of them,
// and the banner a <use> a letter, written as laid out. Solid letters are plain outlines in the
// page's own coordinates instead, one path an area, as a cutter follows them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing/Figures.h"
#include "drawing/PictureWriters.h"
#include "drawing/SolidLetter.h"

namespace orivane::drawing {

namespace {

// Appends one closed subpath, scaling the outline's points by the units and then shifting them to
// (x, y). With x 18, y 36 and units 7.2 by 12, point (2, 1) becomes 32.4, 48. The Z draws the last
// side, back to the first point.
void AppendOutline(std::string& out, const Outline& outline, double x, double y, double unitX,
                   double unitY) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    out += i == 0 ? 'M' : 'L';
    AppendFigures(out, {x + outline[i].x * unitX, y + outline[i].y * unitY});
  }
  out += 'Z';
}

class SvgStrip {
 public:
  SvgStrip(const Drawing& drawing, FdSink& sink)
      : drawing_(drawing), sink_(sink), areas_(drawing.banner.letters.size()) {}

  void Write() {
    // Planning for SVG sets `oneStrip`, so there is one page, even for an empty banner, and its
    // size is the whole picture's.
    const PlacedPage& page = drawing_.layout.pages.front();
    std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"";
    AppendFigure(head, page.width);
    head += "pt\" height=\"";
    AppendFigure(head, page.length);
    head += "pt\" viewBox=\"0 0 ";
    // The viewBox repeats the width and height given in pt, so one user unit is one point and
    // layout positions go in unconverted.
    AppendFigures(head, {page.width, page.length});
    // The picture only: the same banner makes the same SVG whatever it is written to.
    head += "\">\n";
    sink_.Write(head);
    if (!drawing_.layout.solid) WriteSymbols();
    for (const PlacedPage& placed : drawing_.layout.pages) WriteLetters(placed);
    sink_.Write("</svg>\n");
  }

 private:
  void WriteSymbols() {
    const std::array<bool, 256> used = BytesShown(drawing_.banner, drawing_.grid.margin);
    std::string out = "<defs>\n";
    for (std::size_t code = 0; code < 256; ++code) {
      const ByteGlyph& glyph = drawing_.glyphs[code];
      // The letter symbols below pass over glyphs without ink too, so no <use> points at a glyph
      // left out here.
      if (!used[code] || !glyph.Inked()) continue;
      out += "<symbol id=\"g" + std::to_string(code) + "\" overflow=\"visible\"><path d=\"";
      // The cell is split evenly by the glyph's own dots: 8 across and 16 down make each dot 0.9
      // by 0.75 points.
      const double dotWidth = kColumnWidth / glyph.width;
      const double dotHeight = kLineHeight / glyph.height;
      // Each run is a closed rectangle: along the top, down the right side, back along the foot,
      // and Z up the left side.
      for (const InkRun& run : glyph.runs) {
        out += 'M';
        AppendFigures(out, {run.x0 * dotWidth, run.y0 * dotHeight});
        out += 'H';
        AppendFigure(out, run.x1 * dotWidth);
        out += 'V';
        AppendFigure(out, run.y1 * dotHeight);
        out += 'H';
        AppendFigure(out, run.x0 * dotWidth);
        out += 'Z';
      }
      out += "\"/></symbol>\n";
    }
    sink_.Write(out);
    // The index in the id is the number the banner's sequence holds, which is how WriteLetters
    // finds the symbol.
    for (std::size_t i = 0; i < drawing_.banner.letters.size(); ++i) {
      const OrivaneLetter& letter = drawing_.banner.letters[i];
      // EachLetter passes over letters of no lines as well, so their missing symbols are not
      // referred to.
      if (letter.down == 0) continue;
      out = "<symbol id=\"l" + std::to_string(i) + "\" overflow=\"visible\">";
      for (std::size_t row = 0; row < letter.down; ++row) {
        const std::string_view line = LetterLine(letter, row, drawing_.grid.margin);
        for (std::size_t column = 0; column < line.size(); ++column) {
          const auto code = static_cast<std::uint8_t>(line[column]);
          if (!drawing_.glyphs[code].Inked()) continue;
          out += "<use xlink:href=\"#g" + std::to_string(code) + "\" x=\"";
          // Positions inside a symbol are unzoomed points from the letter's own corner; the zoom
          // comes with the <use> in WriteLetters.
          AppendFigure(out, static_cast<double>(column) * kColumnWidth);
          out += "\" y=\"";
          AppendFigure(out, static_cast<double>(row) * kLineHeight);
          out += "\"/>";
        }
      }
      out += "</symbol>\n";
      sink_.Write(out);
    }
    sink_.Write("</defs>\n");
  }

  void WriteLetters(const PlacedPage& page) {
    const PictureLayout& layout = drawing_.layout;
    // Solid outlines carry no transform, so the zoom is multiplied in here: a DotWidth() of 2 at
    // zoom 0.5 gives 7.2 points a dot.
    const double dotWidth =
        static_cast<double>(drawing_.grid.DotWidth()) * kColumnWidth * layout.zoom;
    std::string out;
    EachLetter(drawing_.banner, page,
               [&](const OrivaneLetter& letter, std::uint32_t distinct, std::size_t line) {
                 const double top =
                     layout.top + static_cast<double>(line - page.firstLine) * layout.LineHeight();
                 out.clear();
                 if (layout.solid) {
                   // Traced once a distinct letter: the tracing, not the writing, is the work.
                   std::optional<LetterAreas>& areas = areas_[distinct];
                   // The optional tells a letter not yet traced from one traced to no areas, which
                   // is not traced again.
                   if (!areas)
                     areas = SolidAreas(letter, drawing_.grid, drawing_.grid.wide[distinct]);
                   for (const auto& area : *areas) {
                     out += "<path fill-rule=\"evenodd\" d=\"";
                     // An area's holes go in the same path as its outline, since the even-odd rule
                     // counts crossings within one path.
                     for (const Outline& outline : area) {
                       AppendOutline(out, outline, layout.left, top, dotWidth, layout.LineHeight());
                     }
                     out += "\"/>\n";
                   }
                 } else {
                   out += "<use xlink:href=\"#l" + std::to_string(distinct) +
                          "\" transform=\"translate(";
                   // The scale applies to the symbol's points first and the translation after it,
                   // so the offset is not zoomed: at zoom 0.5 and left 18, a glyph at 7.2 lands at
                   // 21.6.
                   AppendFigures(out, {layout.left, top});
                   out += ") scale(";
                   AppendFigure(out, layout.zoom);
                   out += ")\"/>\n";
                 }
                 sink_.Write(out);
               });
  }

  using LetterAreas = std::vector<std::vector<Outline>>;

  const Drawing& drawing_;
  FdSink& sink_;
  std::vector<std::optional<LetterAreas>> areas_;  // by distinct letter, once traced
};

}  // namespace

// The result is empty whatever happens to the writes; the caller learns of a failed write from the
// sink's Error() after flushing it.
WriteProblem WriteSvg(const Drawing& drawing, FdSink& sink) {
  SvgStrip(drawing, sink).Write();
  return {};
}

}  // namespace orivane::drawing
