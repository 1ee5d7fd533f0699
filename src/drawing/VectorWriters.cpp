#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "drawing/BannerPainter.h"
#include "drawing/PictureWriters.h"

namespace orivane::drawing {

namespace {

// Every page of the layout on `surface`, each sized as it is (`resize` sets a page's size).
WriteProblem PaintPages(cairo_surface_t* surface, const std::vector<std::string>& lines,
                        const BannerGrid& grid, const PictureLayout& layout,
                        void (*resize)(cairo_surface_t*, double, double),
                        BannerPainter::Drawing drawing) {
  {
    BannerPainter painter(lines, grid, layout, drawing);
    cairo_t* cr = cairo_create(surface);
    for (std::size_t page = 0; page < layout.pages.size(); ++page) {
      if (resize != nullptr) resize(surface, layout.pages[page].width, layout.pages[page].length);
      painter.PaintPage(cr, page);
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // A PDF's fonts are written as the surface is finished, and cairo may draw their glyphs again
    // then: the painter that draws them lives until it is done.
    cairo_surface_finish(surface);
  }
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return {};
  return cairo_status_to_string(status);
}

}  // namespace

WriteProblem WritePdf(const std::vector<std::string>& lines, const BannerGrid& grid,
                      const PictureLayout& layout, FdSink& sink) {
  const PlacedPage& first = layout.pages.front();
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(WriteToSink, &sink, first.width, first.length);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Orivane");
  return PaintPages(surface, lines, grid, layout, cairo_pdf_surface_set_size,
                    BannerPainter::Drawing::kText);
}

WriteProblem WriteSvg(const std::vector<std::string>& lines, const BannerGrid& grid,
                      const PictureLayout& layout, FdSink& sink) {
  const PlacedPage& page = layout.pages.front();
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(WriteToSink, &sink, page.width, page.length);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
  // A cutter follows each shape's outline: solid dots are drawn as their areas, not as glyphs.
  return PaintPages(surface, lines, grid, layout, nullptr,
                    layout.solid ? BannerPainter::Drawing::kOutlines : BannerPainter::Drawing::kText);
}

}  // namespace orivane::drawing
