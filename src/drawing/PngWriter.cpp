#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <vector>

#include "drawing/BannerPainter.h"
#include "drawing/PictureWriters.h"

namespace orivane::drawing {

namespace {

// libpng leaves by longjmp on a failure: each call is made from a function of its own that
// holds nothing to unwind, and says whether it went through.
struct Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
};

void WriteBytes(png_structp png, png_bytep data, std::size_t length) {
  if (!static_cast<FdSink*>(png_get_io_ptr(png))->Write(data, length)) png_error(png, "write");
}

void FlushNothing(png_structp) {}

void QuietWarning(png_structp, png_const_charp) {}

// Without it libpng writes its own words to standard error; what failed is said by the caller.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool Begin(Png& png, FdSink& sink, png_uint_32 width, png_uint_32 length, int dpi) {
  if (setjmp(png_jmpbuf(png.png))) return false;
  png_set_write_fn(png.png, &sink, WriteBytes, FlushNothing);
  // A banner's rows mostly repeat the one above: the Up filter alone takes that as well as
  // libpng's choice among all five for every row does, in half the time.
  png_set_filter(png.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png.png, png.info, width, length, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png.png, png.info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_write_info(png.png, png.info);
  return true;
}

bool Row(Png& png, png_bytep row) {
  if (setjmp(png_jmpbuf(png.png))) return false;
  png_write_row(png.png, row);
  return true;
}

bool End(Png& png) {
  if (setjmp(png_jmpbuf(png.png))) return false;
  png_write_end(png.png, png.info);
  return true;
}

constexpr int kBandRows = 512;

}  // namespace

PixelSize PngSize(const PictureLayout& layout, int dpi) {
  const PlacedPage& page = layout.pages.front();
  const double perPoint = dpi / 72.0;
  return {std::ceil(page.width * perPoint), std::ceil(page.length * perPoint)};
}

WriteProblem WritePng(const std::vector<std::string>& lines, const BannerGrid& grid,
                      const PictureLayout& layout, int dpi, FdSink& sink) {
  const PixelSize size = PngSize(layout, dpi);
  const int width = static_cast<int>(size.width);
  const int length = static_cast<int>(size.length);
  const double perPoint = dpi / 72.0;

  Png png;
  png.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (png.png != nullptr) png.info = png_create_info_struct(png.png);
  if (png.info == nullptr) {
    png_destroy_write_struct(&png.png, nullptr);
    return "libpng could not begin a picture";
  }
  WriteProblem problem;
  if (!Begin(png, sink, static_cast<png_uint_32>(width), static_cast<png_uint_32>(length), dpi)) {
    problem = "libpng could not begin the picture";
  }

  // The strip is drawn a band of rows at a time: a cairo picture is at most 32767 pixels long.
  BannerPainter painter(lines, grid, layout, BannerPainter::Drawing::kOutlines);
  cairo_surface_t* band = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kBandRows);
  if (problem.empty() && cairo_surface_status(band) != CAIRO_STATUS_SUCCESS) {
    problem = cairo_status_to_string(cairo_surface_status(band));
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  for (int top = 0; problem.empty() && top < length; top += kBandRows) {
    cairo_t* cr = cairo_create(band);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, 0, -top);
    cairo_scale(cr, perPoint, perPoint);
    painter.PaintLetters(cr, 0, top / perPoint, (top + kBandRows) / perPoint);
    cairo_destroy(cr);
    cairo_surface_flush(band);
    const unsigned char* pixels = cairo_image_surface_get_data(band);
    const int stride = cairo_image_surface_get_stride(band);
    const int rows = std::min(kBandRows, length - top);
    for (int y = 0; problem.empty() && y < rows; ++y) {
      const auto* pixel = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
      // Black ink on white: any one channel is the grey.
      for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = static_cast<png_byte>(pixel[x] & 0xFF);
      if (!Row(png, row.data())) problem = "libpng could not write the picture";
    }
  }
  if (problem.empty() && !End(png)) problem = "libpng could not end the picture";
  cairo_surface_destroy(band);
  png_destroy_write_struct(&png.png, &png.info);
  return problem;
}

}  // namespace orivane::drawing
