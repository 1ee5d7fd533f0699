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

BannerGrid ReadBannerGrid(const std::vector<std::string>& lines) {
  BannerGrid grid;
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
  if (firstCount % 8 == 0 && firstCount >= 8 && firstCount <= 24) {
    grid.scale = static_cast<int>(firstCount / 8);
    grid.margin = std::min(commonBlanks, static_cast<std::size_t>(3 - grid.scale) * 12);
  } else {
    grid.margin = commonBlanks;
  }
  const std::size_t nominal = 8 * grid.DotWidth();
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
  const std::size_t cell = grid.DotWidth();
  std::uint8_t dots = 0;
  std::size_t at = 0;
  for (int dot = 0; dot < 8 && at < line.size(); ++dot) {
    const std::string_view bytes = line.substr(at, cell);
    if (bytes.find_first_not_of(' ') == std::string_view::npos) {
      at += cell;
    } else {
      dots = static_cast<std::uint8_t>(dots | (1u << dot));
      at += wide ? 2 * cell : cell;
    }
  }
  return dots;
}

}  // namespace orivane::drawing
