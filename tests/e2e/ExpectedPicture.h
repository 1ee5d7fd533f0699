#pragma once
// What a picture of a banner must show, worked out from the banner's lines by the rules the
// manual gives, not by the drawing module's code: the banner file's lines for a text; the pages;
// and on each page, box by box in points, where there is ink and where there is none.
//
// A picture shows the banner file as its text printed at 10 characters and 6 lines an inch: each
// byte a cell 7.2 points across and 12 down, times the zoom, holding the byte's 8x8 glyph, the
// lines' common margin left out. Solid, each dot of a letter (a cell of the fill, 3 x scale bytes)
// is a filled box instead. The letters are centred across the printable width (the sheet less a
// quarter inch at each side) and begin half an inch from the top; --fit makes them as wide as
// that width, and letters wider than it are made to fit it. A paged PDF holds whole letters a
// page, each letter fitting a page whole; a strip is one page as long as the banner with half an
// inch at each end, cut between letters past 200 inches in a PDF.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Font.h"

namespace orivane::expected {

inline constexpr double kCellWidth = 7.2;  // points: 1/10 inch
inline constexpr double kLineHeight = 12;  // 1/6 inch
inline constexpr double kSideMargin = 18;
inline constexpr double kEndMargin = 36;
inline constexpr double kLongestPage = 200 * 72;

// Dot row `row` (0 the top) and column `column` (0 the left) of a byte's glyph in our font.
inline bool GlyphInk(unsigned char code, int row, int column) {
  return ((FontTable()[code * 8u + static_cast<unsigned>(row)] >> (7 - column)) & 1u) != 0;
}

// The lines of the banner file of `text` (code page 437 bytes), without their CR LF: a block a
// character of 8 x scale lines and an empty one; line k (glyph column k, scale times) is the
// margin, then for glyph rows 8 to 1 the pattern repeated 3 x scale times where the glyph has a
// dot and as many blanks where not. The pattern is the character itself without a fill.
inline std::vector<std::string> BannerLines(std::string_view text,
                                            const std::optional<std::string>& fill, int scale) {
  std::vector<std::string> lines;
  const std::string margin(static_cast<std::size_t>(3 - scale) * 12, ' ');
  const std::string blank(static_cast<std::size_t>(3 * scale), ' ');
  for (const char byte : text) {
    const std::string pattern = fill.value_or(std::string(1, byte));
    std::string cell;
    for (int i = 0; i < 3 * scale; ++i) cell += pattern;
    for (int column = 0; column < 8; ++column) {
      std::string line = margin;
      for (int row = 7; row >= 0; --row) {
        line += GlyphInk(static_cast<unsigned char>(byte), row, column) ? cell : blank;
      }
      for (int copy = 0; copy < scale; ++copy) lines.push_back(line);
    }
    lines.emplace_back();
  }
  return lines;
}

// A banner file's bytes from its lines.
inline std::string BannerFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A box in points, from the top left of its page.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// One unit of a letter that a reader must show inked or bare: a dot of a byte's glyph, or of a
// letter when solid. Where it stands says the banner line, the byte column and the dot of the
// glyph (row and column), for a message.
struct Unit {
  Box box;
  bool ink = false;
  std::size_t line = 0;
  std::size_t column = 0;
  int dotRow = 0;
  int dotColumn = 0;
};

struct Page {
  double width = 0;
  double length = 0;
  Box letters;  // the letters' own area, what lies outside it has no more than marks and numbers
  std::vector<Unit> units;
};

struct Drawing {
  std::vector<std::string> lines;  // the banner file's lines
  int scale = 1;
  int fillWidth = 1;  // the bytes of the fill: a dot's cell is fillWidth x 3 x scale bytes
  bool solid = false;
  bool fit = false;
  double sheetWidth = 612;
  double sheetLength = 792;
  bool paged = true;      // a PDF on a sheet; else a strip
  bool oneStrip = false;  // an SVG or PNG: one page whatever its length
};

struct Letter {
  std::size_t first = 0;
  std::size_t count = 0;
};

inline std::vector<Letter> Letters(const std::vector<std::string>& lines) {
  std::vector<Letter> letters;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (i == 0 || lines[i - 1].empty()) letters.push_back({i, 0});
    ++letters.back().count;
  }
  return letters;
}

// The dots of a line after its margin, leftmost first: a dot is a cell of 3 x scale bytes that is
// not all blanks, and then takes as many bytes as its fill has times that.
inline std::vector<bool> LineDots(std::string_view bytes, int scale, int fillWidth) {
  std::vector<bool> dots;
  const std::size_t cell = 3 * static_cast<std::size_t>(scale);
  std::size_t at = 0;
  while (dots.size() < 8) {
    const std::string_view piece = at < bytes.size() ? bytes.substr(at, cell) : std::string_view();
    const bool ink = piece.find_first_not_of(' ') != std::string_view::npos;
    dots.push_back(ink);
    at += ink ? cell * static_cast<std::size_t>(fillWidth) : cell;
  }
  return dots;
}

inline std::vector<Page> Pages(const Drawing& d) {
  const std::size_t margin = static_cast<std::size_t>(3 - d.scale) * 12;
  std::size_t columns = 24 * static_cast<std::size_t>(d.scale);
  for (const std::string& line : d.lines) {
    if (line.size() > margin) columns = std::max(columns, line.size() - margin);
  }
  const double dotWidth = 3 * d.scale * kCellWidth;
  const double natural = d.solid ? 8 * dotWidth : static_cast<double>(columns) * kCellWidth;
  const double printable = d.sheetWidth - 2 * kSideMargin;
  double zoom = d.fit ? printable / natural : std::min(1.0, printable / natural);
  const double room =
      (d.paged ? std::min(d.sheetLength, kLongestPage) : kLongestPage) - 2 * kEndMargin;
  const std::vector<Letter> letters = Letters(d.lines);
  std::size_t tallest = 0;
  for (const Letter& letter : letters) tallest = std::max(tallest, letter.count);
  if (!d.oneStrip && tallest > 0) {
    zoom = std::min(zoom, room / (static_cast<double>(tallest) * kLineHeight));
  }
  const double lineHeight = kLineHeight * zoom;
  const double width = natural * zoom;
  const double left = (d.sheetWidth - width) / 2;
  const std::size_t roomLines =
      d.oneStrip ? letters.size() * (tallest + 1) + 1
                 : static_cast<std::size_t>(std::floor(room / lineHeight + 1e-9));

  std::vector<Page> pages;
  std::size_t next = 0;
  do {
    const std::size_t firstLetter = next;
    const std::size_t firstLine = next < letters.size() ? letters[next].first : 0;
    std::size_t lines = 0;
    while (next < letters.size()) {
      const std::size_t end = letters[next].first + letters[next].count - firstLine;
      if (end > roomLines && next > firstLetter) break;
      lines = end;
      ++next;
    }
    Page page;
    page.width = d.sheetWidth;
    page.length =
        d.paged ? d.sheetLength : static_cast<double>(lines) * lineHeight + 2 * kEndMargin;
    page.letters = {left, kEndMargin, left + width,
                    kEndMargin + static_cast<double>(lines) * lineHeight};
    for (std::size_t row = 0; row < lines; ++row) {
      const std::string& whole = d.lines[firstLine + row];
      const std::string_view bytes = std::string_view(whole).substr(std::min(margin, whole.size()));
      const double top = kEndMargin + static_cast<double>(row) * lineHeight;
      if (d.solid) {
        const std::vector<bool> dots = LineDots(bytes, d.scale, d.fillWidth);
        for (int dot = 0; dot < 8; ++dot) {
          const double x = left + dot * dotWidth * zoom;
          page.units.push_back({{x, top, x + dotWidth * zoom, top + lineHeight},
                                dots[static_cast<std::size_t>(dot)],
                                firstLine + row,
                                0,
                                0,
                                dot});
        }
        continue;
      }
      const double dotX = kCellWidth / 8 * zoom;
      const double dotY = kLineHeight / 8 * zoom;
      for (std::size_t column = 0; column < columns; ++column) {
        const bool present = column < bytes.size();
        const unsigned char code = present ? static_cast<unsigned char>(bytes[column]) : 0;
        const double x = left + static_cast<double>(column) * kCellWidth * zoom;
        for (int dotRow = 0; dotRow < 8; ++dotRow) {
          for (int dotColumn = 0; dotColumn < 8; ++dotColumn) {
            const double ux = x + dotColumn * dotX;
            const double uy = top + dotRow * dotY;
            page.units.push_back({{ux, uy, ux + dotX, uy + dotY},
                                  present && GlyphInk(code, dotRow, dotColumn),
                                  firstLine + row,
                                  column,
                                  dotRow,
                                  dotColumn});
          }
        }
      }
    }
    pages.push_back(std::move(page));
  } while (next < letters.size());
  return pages;
}

// The smallest side of a unit on `pages`, in points: what the resolution must make several pixels.
inline double SmallestUnit(const std::vector<Page>& pages) {
  double smallest = 1e9;
  for (const Page& page : pages) {
    for (const Unit& unit : page.units) {
      smallest =
          std::min({smallest, unit.box.right - unit.box.left, unit.box.bottom - unit.box.top});
    }
  }
  return smallest;
}

}  // namespace orivane::expected
