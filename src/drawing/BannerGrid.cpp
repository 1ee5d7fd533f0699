#include "drawing/BannerGrid.h"

#include <algorithm>
#include <optional>

#include "banner/file/BannerGeometry.h"
#include "banner/file/LeftMargin.h"

namespace orivane::drawing {

namespace {

// A blank, the three shades (176-178) and the full block (219).
constexpr const char* kBlankBlockOrShade = " \xB0\xB1\xB2\xDB";

}  // namespace

BannerGrid ReadBannerGrid(const BannerView& banner, int rows, int scale) {
  BannerGrid grid;
  grid.rows = rows > 0 ? rows : kOwnGlyphRows;
  LeftMarginCount blanks;
  bool anyInk = false;
  bool allBlockOrShade = true;
  for (const OrivaneLetter& letter : banner.letters) {
    grid.tallest = std::max<std::size_t>(grid.tallest, letter.down);
    for (std::size_t row = 0; row < letter.down; ++row) {
      const std::string_view line = LetterLine(letter, row, 0);
      // The cells came across the module's entry as plain chars: the banner file's bytes.
      blanks.AddLine(BytesView(line.data(), line.size()));
      const std::size_t ink = line.find_first_not_of(' ');
      if (ink == std::string_view::npos) continue;
      anyInk = true;
      // Once one byte with ink is neither, the rest need not be looked at.
      if (allBlockOrShade) {
        allBlockOrShade = line.find_first_not_of(kBlankBlockOrShade, ink) == std::string_view::npos;
      }
    }
  }
  grid.blockFill = anyInk && allBlockOrShade;
  grid.wide.assign(banner.letters.size(), false);
  // A banner without a letter is as wide as a letter of scale 1 would be.
  if (scale > 0) grid.scale = scale;
  grid.columns = static_cast<std::size_t>(grid.rows) * grid.DotWidth();
  if (grid.tallest == 0) return grid;

  // The letters' scale is the request's, else read from the first letter's lines; their margin is
  // what that scale leaves, or less where some line has fewer blanks. A letter of another size (a
  // file not written as a banner) keeps the blanks all its lines share.
  const std::uint64_t commonBlanks = blanks.Columns();
  std::size_t firstCount = 0;
  for (std::size_t entry = 0; entry < banner.sequence.size() && firstCount == 0; ++entry) {
    firstCount = banner.At(entry).down;
  }
  const std::optional<int> read = ScaleOfLetterLines(firstCount);
  if (scale <= 0 && read) grid.scale = *read;
  grid.margin = scale > 0 || read
                    ? std::min<std::size_t>(
                          commonBlanks, static_cast<std::size_t>(LeftMargin(grid.scale, grid.rows)))
                    : commonBlanks;
  const std::size_t nominal = static_cast<std::size_t>(grid.rows) * grid.DotWidth();
  std::size_t widest = 0;
  for (std::size_t i = 0; i < banner.letters.size(); ++i) {
    const OrivaneLetter& letter = banner.letters[i];
    if (letter.down == 0) continue;
    const std::size_t width = letter.across - std::min<std::size_t>(grid.margin, letter.across);
    widest = std::max(widest, width);
    grid.wide[i] = width > nominal;
  }
  grid.columns = std::max(widest, nominal);
  return grid;
}

std::uint8_t LineDots(std::string_view line, const BannerGrid& grid, bool wide) {
  BannerGrid eight = grid;
  eight.rows = kOwnGlyphRows;
  return static_cast<std::uint8_t>(LetterLineDots(line, eight, wide));
}

std::uint64_t LetterLineDots(std::string_view line, const BannerGrid& grid, bool wide) {
  const std::size_t cell = grid.DotWidth();
  std::uint64_t dots = 0;
  std::size_t at = 0;
  for (int dot = 0; dot < grid.rows && at < line.size(); ++dot) {
    const std::string_view bytes = line.substr(at, cell);
    if (bytes.find_first_not_of(' ') == std::string_view::npos) {
      at += cell;
    } else {
      dots |= std::uint64_t{1} << dot;
      at += wide ? 2 * cell : cell;
    }
  }
  return dots;
}

}  // namespace orivane::drawing
