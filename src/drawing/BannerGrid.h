#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orivane::drawing {

// One letter of a banner: a run of lines that are not empty, ended by an empty line or the end.
struct BannerBlock {
  std::size_t first = 0;  // its first line
  std::size_t count = 0;  // its lines
  bool wide = false;      // some line is longer than eight dots: a two-byte fill
};

// The shape of a banner read back from its lines of bytes, as the renderer wrote them: each
// letter's block, the margin every line begins with, the size of a dot.
struct BannerGrid {
  std::size_t margin = 0;   // blanks at the left of every line, not part of the picture
  int scale = 1;            // a dot is 3 x scale bytes across and scale lines down
  int rows = 8;             // the dots across a line: the height of the letters' font
  std::size_t columns = 0;  // the picture's width in bytes: the widest line less the margin
  bool blockFill = false;   // every byte with ink is a full block or a shade
  std::vector<BannerBlock> blocks;

  std::size_t DotWidth() const { return 3 * static_cast<std::size_t>(scale); }
};

// `rows` and `scale` as the picture request gives them: scale 0 is read from the lines.
BannerGrid ReadBannerGrid(const std::vector<std::string>& lines, int rows = 8, int scale = 0);

// The dots of one line (after the margin), the leftmost as bit 0: a dot is a cell of DotWidth()
// bytes that holds a byte other than a blank; a wide block's dots are twice as long. A line of
// our own font's letters has eight; one of a taller font's, its `rows`.
std::uint8_t LineDots(std::string_view line, const BannerGrid& grid, bool wide);
std::uint64_t LetterLineDots(std::string_view line, const BannerGrid& grid, bool wide);

// The line after the margin.
std::string_view PictureBytes(const std::string& line, const BannerGrid& grid);

}  // namespace orivane::drawing
