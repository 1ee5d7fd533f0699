#pragma once
// A page as a reader rendered it, judged against the page it must be (e2e/ExpectedPicture.h):
// its size, every dot of its letters with ink at least half inked and every empty one at most
// 5%, and outside the letters no more ink than page numbers and marks have.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

#include "e2e/ExpectedPicture.h"
#include "support/GreyPages.h"

namespace orivane::expected {

// A unit's pixels as the reader's: those whose centres lie at least this far inside it, so that
// an edge smoothed, a glyph placed on whole pixels, or painted whole as Ghostscript paints any
// pixel a shape touches, counts for neither side.
inline constexpr double kInsetPixels = 2;
inline constexpr double kLeastInk = 0.5;
inline constexpr double kMostBlankInk = 0.05;
// Page numbers and the marks where sheets meet are a sliver of the page.
inline constexpr double kMostInkOutside = 0.01;

struct PixelBox {
  int x0, y0, x1, y1;
};

inline PixelBox Inside(const Box& box, double perPoint) {
  return {static_cast<int>(std::ceil(box.left * perPoint + kInsetPixels - 0.5)),
          static_cast<int>(std::ceil(box.top * perPoint + kInsetPixels - 0.5)),
          static_cast<int>(std::floor(box.right * perPoint - kInsetPixels - 0.5)) + 1,
          static_cast<int>(std::floor(box.bottom * perPoint - kInsetPixels - 0.5)) + 1};
}

inline std::string Where(const Unit& unit, double ink) {
  std::ostringstream said;
  said << "line " << unit.line + 1 << " byte " << unit.column + 1 << " dot " << unit.dotRow + 1
       << "," << unit.dotColumn + 1 << " (" << (unit.ink ? "ink" : "empty") << ") has "
       << static_cast<int>(std::round(ink * 100)) << "% ink";
  return said.str();
}

// What is wrong with `got`, rendered at `dpi`, as `want`, in words; empty when nothing is.
inline std::string PageProblems(const support::GreyPage& got, const Page& want, int dpi) {
  const double perPoint = dpi / 72.0;
  if (got.width <= 0) return "not a picture the reader made";
  std::ostringstream problems;
  if (std::abs(got.width - want.width * perPoint) > 1.5 ||
      std::abs(got.height - want.length * perPoint) > 1.5) {
    problems << got.width << " x " << got.height << " pixels instead of " << want.width * perPoint
             << " x " << want.length * perPoint << "; ";
  }
  std::size_t wrong = 0;
  std::size_t inked = 0;
  std::string first;
  for (const Unit& unit : want.units) {
    const PixelBox box = Inside(unit.box, perPoint);
    if (box.x0 >= box.x1 || box.y0 >= box.y1)
      return "a dot has no pixel to judge: " + Where(unit, 0);
    const double ink = got.InkIn(box.x0, box.y0, box.x1, box.y1);
    if (ink < 0) {
      problems << "a dot is off the page: " << Where(unit, 0);
      return problems.str();
    }
    inked += unit.ink ? 1 : 0;
    if (unit.ink ? ink >= kLeastInk : ink <= kMostBlankInk) continue;
    if (++wrong <= 4) first += "\n  " + Where(unit, ink);
  }
  if (wrong > 0) {
    problems << wrong << " of " << want.units.size() << " dots (" << inked
             << " with ink) are wrong, such as:" << first << "\n";
  }
  const PixelBox letters{
      std::max(static_cast<int>(std::floor(want.letters.left * perPoint)) - 1, 0),
      std::max(static_cast<int>(std::floor(want.letters.top * perPoint)) - 1, 0),
      std::min(static_cast<int>(std::ceil(want.letters.right * perPoint)) + 1, got.width),
      std::min(static_cast<int>(std::ceil(want.letters.bottom * perPoint)) + 1, got.height)};
  const double pageArea = static_cast<double>(got.width) * got.height;
  const double area = static_cast<double>(std::max(letters.x1 - letters.x0, 0)) *
                      std::max(letters.y1 - letters.y0, 0);
  const double inside = area > 0 ? got.InkIn(letters.x0, letters.y0, letters.x1, letters.y1) : 0;
  const double outside = got.InkIn(0, 0, got.width, got.height) * pageArea - inside * area;
  if (pageArea > area && outside / (pageArea - area) > kMostInkOutside) {
    problems << static_cast<int>(std::round(outside / (pageArea - area) * 100))
             << "% ink outside the letters";
  }
  return problems.str();
}

}  // namespace orivane::expected
