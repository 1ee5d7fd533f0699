// A PNG strip at one bit a pixel: every dot's edges are snapped to whole pixels (a pixel is ink
// when its centre is), so the picture is exactly black and white and each dot is within a pixel
// of its true size and place. Rows are made from the letters directly, and a row like the one
// before is not made again.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <numeric>
#include <vector>

#include "drawing/PictureWriters.h"
#include "drawing/SolidLetter.h"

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
  // At one bit a pixel no filter pays for itself (libpng's own choice for such pictures).
  png_set_filter(png.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png.png, png.info, width, length, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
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

// Pixels [from, to) of a row of one bit a pixel (the leftmost the bit of value 128) made black.
void Ink(std::vector<std::uint8_t>& row, int from, int to) {
  if (from >= to) return;
  auto x = static_cast<std::size_t>(from);
  const auto end = static_cast<std::size_t>(to);
  while (x < end && x % 8 != 0) {
    row[x / 8] = static_cast<std::uint8_t>(row[x / 8] & ~(0x80u >> (x % 8)));
    ++x;
  }
  if (x + 8 <= end) {
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(x / 8),
              row.begin() + static_cast<std::ptrdiff_t>(end / 8), std::uint8_t{0});
    x = end / 8 * 8;
  }
  for (; x < end; ++x) row[x / 8] = static_cast<std::uint8_t>(row[x / 8] & ~(0x80u >> (x % 8)));
}

// The first pixel whose centre is at or past `points`, within the picture.
int PixelEdge(double points, double perPixel, int most) {
  const double pixel = std::ceil(points * perPixel - 0.5);
  return static_cast<int>(std::clamp(pixel, 0.0, static_cast<double>(most)));
}

class PngRows {
 public:
  PngRows(const Drawing& drawing, int width, double perPoint)
      : drawing_(drawing),
        width_(width),
        perPoint_(perPoint),
        row_(static_cast<std::size_t>(width + 7) / 8, 0xFF),
        blank_(row_) {
    const PictureLayout& layout = drawing.layout;
    // Edges are kept for the columns of a banner file's letters; a wider line (a file not
    // written as a banner) has the rest reckoned as they come.
    const std::size_t columns =
        std::min<std::size_t>(
            std::max(drawing.grid.columns,
                     static_cast<std::size_t>(drawing.grid.rows) * drawing.grid.DotWidth()),
            4096) +
        1;
    std::uint32_t most = 1;
    for (const ByteGlyph& glyph : drawing.glyphs) {
      if (!glyph.Inked()) continue;
      widths_.push_back(glyph.width);
      if (most <= (1u << 16)) most = std::lcm(most, glyph.height);
    }
    std::sort(widths_.begin(), widths_.end());
    widths_.erase(std::unique(widths_.begin(), widths_.end()), widths_.end());
    if (widths_.empty() || widths_.front() != 1) widths_.insert(widths_.begin(), 1);
    // A glyph row is found from the position down a line in `steps_` parts, where every glyph's
    // rows are whole parts; with heights of no small common multiple, a row a pixel row.
    steps_ = most <= (1u << 16) ? most : 0;
    cell_ = kColumnWidth * layout.zoom;
    const double cell = cell_;
    for (const std::uint32_t across : widths_) {
      std::vector<int>& edges = edges_.emplace_back();
      edges.reserve(columns * across + 1);
      for (std::size_t k = 0; k <= columns * across; ++k) {
        edges.push_back(
            PixelEdge(layout.left + cell * static_cast<double>(k) / across, perPoint, width));
      }
    }
  }

  // The rows of the strip, each handed to `take` in order; false as soon as `take` fails.
  template <typename Take>
  bool Each(int length, Take&& take) {
    const PictureLayout& layout = drawing_.layout;
    const PlacedPage& page = layout.pages.front();
    int y = 0;
    bool going = true;
    EachLetter(drawing_.banner, page,
               [&](const OrivaneLetter& letter, std::uint32_t distinct, std::size_t line) {
                 if (!going) return;
                 const double top =
                     layout.top + static_cast<double>(line - page.firstLine) * layout.LineHeight();
                 const int first = PixelEdge(top, perPoint_, length);
                 const int end =
                     PixelEdge(top + letter.down * layout.LineHeight(), perPoint_, length);
                 for (; going && y < first; ++y) going = take(blank_.data());
                 for (; going && y < end; ++y) {
                   const double down = ((y + 0.5) / perPoint_ - top) / layout.LineHeight();
                   const std::size_t row = std::min<std::size_t>(
                       letter.down - 1, static_cast<std::size_t>(std::max(0.0, down)));
                   going = take(Row(letter, distinct, row, down - static_cast<double>(row)));
                 }
               });
    for (; going && y < length; ++y) going = take(blank_.data());
    return going;
  }

 private:
  // The pixel edge of dot `k` across, in dots `across` a cell.
  int Edge(std::uint32_t across, std::size_t k) const {
    const auto at = std::lower_bound(widths_.begin(), widths_.end(), across) - widths_.begin();
    const std::vector<int>& edges = edges_[static_cast<std::size_t>(at)];
    if (k < edges.size()) return edges[k];
    return PixelEdge(drawing_.layout.left + cell_ * static_cast<double>(k) / across, perPoint_,
                     width_);
  }

  // Pixel row of `letter`'s line `row`, `part` of the way down it.
  const std::uint8_t* Row(const OrivaneLetter& letter, std::uint32_t distinct, std::size_t row,
                          double part) {
    const std::uint32_t step =
        steps_ == 0 ? 0 : std::min(steps_ - 1, static_cast<std::uint32_t>(part * steps_));
    if (steps_ != 0 && made_ && distinct == madeLetter_ && row == madeRow_ && step == madeStep_) {
      return row_.data();
    }
    made_ = true;
    madeLetter_ = distinct;
    madeRow_ = row;
    madeStep_ = step;
    std::fill(row_.begin(), row_.end(), std::uint8_t{0xFF});
    const std::string_view line = LetterLine(letter, row, drawing_.grid.margin);
    if (drawing_.layout.solid) {
      const std::uint64_t dots =
          SolidLine(letter, row, drawing_.grid, drawing_.grid.wide[distinct]);
      const std::size_t dot = drawing_.grid.DotWidth();
      for (std::size_t k = 0; k < static_cast<std::size_t>(drawing_.grid.rows); ++k) {
        if ((dots >> k) & 1u) Ink(row_, Edge(1, k * dot), Edge(1, (k + 1) * dot));
      }
      return row_.data();
    }
    for (std::size_t column = 0; column < line.size(); ++column) {
      const ByteGlyph& glyph = drawing_.glyphs[static_cast<std::uint8_t>(line[column])];
      if (!glyph.Inked()) continue;
      const auto glyphRow =
          steps_ != 0 ? static_cast<std::uint32_t>(std::uint64_t{step} * glyph.height / steps_)
                      : std::min(glyph.height - 1, static_cast<std::uint32_t>(part * glyph.height));
      const std::size_t base = column * glyph.width;
      for (std::uint32_t x = 0; x < glyph.width;) {
        if (!glyph.Dot(x, glyphRow)) {
          ++x;
          continue;
        }
        std::uint32_t end = x;
        while (end < glyph.width && glyph.Dot(end, glyphRow)) ++end;
        Ink(row_, Edge(glyph.width, base + x), Edge(glyph.width, base + end));
        x = end;
      }
    }
    return row_.data();
  }

  const Drawing& drawing_;
  int width_;
  double perPoint_;
  std::vector<std::uint8_t> row_;
  std::vector<std::uint8_t> blank_;
  std::vector<std::uint32_t> widths_;    // the glyph widths in use, 1 (a cell) first
  std::vector<std::vector<int>> edges_;  // by width: the pixel edge of each dot across
  double cell_ = 0;                      // a byte's width in points
  std::uint32_t steps_ = 0;
  bool made_ = false;
  std::uint32_t madeLetter_ = 0;
  std::size_t madeRow_ = 0;
  std::uint32_t madeStep_ = 0;
};

}  // namespace

PixelSize PngSize(const PictureLayout& layout, int dpi) {
  const PlacedPage& page = layout.pages.front();
  const double perPoint = dpi / 72.0;
  return {std::ceil(page.width * perPoint), std::ceil(page.length * perPoint)};
}

WriteProblem WritePng(const Drawing& drawing, int dpi, FdSink& sink) {
  const PixelSize size = PngSize(drawing.layout, dpi);
  const int width = static_cast<int>(size.width);
  const int length = static_cast<int>(size.length);
  PngRows rows(drawing, width, dpi / 72.0);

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
  if (problem.empty() && !rows.Each(length, [&png](const std::uint8_t* row) {
        return Row(png, const_cast<png_bytep>(row));
      })) {
    problem = "libpng could not write the picture";
  }
  if (problem.empty() && !End(png)) problem = "libpng could not end the picture";
  png_destroy_write_struct(&png.png, &png.info);
  return problem;
}

}  // namespace orivane::drawing
