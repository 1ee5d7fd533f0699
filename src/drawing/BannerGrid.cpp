#include "drawing/BannerGrid.h"

#include <algorithm>
#include <limits>

namespace orivane::drawing {

namespace {

std::size_t LeadingBlanks(std::string_view line) {
  const std::size_t found = line.find_first_not_of(' ');
  return found == std::string_view::npos ? line.size() : found;
}

// A blank, the three shades (176-178) and the full block (219).
constexpr const char* kBlankBlockOrShade = " \xB0\xB1\xB2\xDB";

}  // namespace

BannerGrid ReadBannerGrid(const std::vector<std::string>& lines, int rows, int scale) {
  BannerGrid grid;
  grid.rows = rows;
  std::size_t commonBlanks = std::numeric_limits<std::size_t>::max();
  bool anyInk = false;
  bool allBlockOrShade = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    if (i == 0 || lines[i - 1].empty()) grid.blocks.push_back({i, 0, false});
    ++grid.blocks.back().count;
    const std::size_t blanks = LeadingBlanks(line);
    commonBlanks = std::min(commonBlanks, blanks);
    anyInk = anyInk || blanks < line.size();
    // Once one byte with ink is neither, the rest need not be looked at.
    if (allBlockOrShade) {
      allBlockOrShade = line.find_first_not_of(kBlankBlockOrShade, blanks) == std::string::npos;
    }
  }
  grid.blockFill = anyInk && allBlockOrShade;
  if (grid.blocks.empty()) return grid;

  // A letter is 8 x scale lines; the margin is what its scale leaves of 72 columns. A block of
  // another size (a file not written as a banner) keeps the blanks all its lines share.
  const std::size_t firstCount = grid.blocks.front().count;
  if (scale > 0) {
    // The letters' own size, from the request: their margin is what it leaves of 72 columns.
    grid.scale = scale;
    const int letter = 3 * scale * rows;
    grid.margin =
        std::min(commonBlanks, static_cast<std::size_t>(letter >= 72 ? 0 : (72 - letter) / 2));
  } else if (firstCount % 8 == 0 && firstCount >= 8 && firstCount <= 24) {
    grid.scale = static_cast<int>(firstCount / 8);
    grid.margin = std::min(commonBlanks, static_cast<std::size_t>(3 - grid.scale) * 12);
  } else {
    grid.margin = commonBlanks;
  }
  const std::size_t nominal = static_cast<std::size_t>(grid.rows) * grid.DotWidth();
  std::size_t widest = 0;
  for (BannerBlock& block : grid.blocks) {
    for (std::size_t i = block.first; i < block.first + block.count; ++i) {
      const std::size_t width = lines[i].size() - grid.margin;
      widest = std::max(widest, width);
      block.wide = block.wide || width > nominal;
    }
  }
  grid.columns = std::max(widest, nominal);
  return grid;
}

std::string_view PictureBytes(const std::string& line, const BannerGrid& grid) {
  return std::string_view(line).substr(std::min(grid.margin, line.size()));
}

std::uint8_t LineDots(std::string_view line, const BannerGrid& grid, bool wide) {
  BannerGrid eight = grid;
  eight.rows = 8;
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
