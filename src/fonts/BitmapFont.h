#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orivane {

// One glyph of a bitmap font: `width` dots across, the font's height down, each row
// (width + 7) / 8 bytes with the bit of value 128 the leftmost dot.
struct FontGlyph {
  int width = 0;
  int height = 0;
  const std::uint8_t* rows = nullptr;

  bool Dot(int column, int row) const {
    const int rowBytes = (width + 7) / 8;
    return (rows[row * rowBytes + column / 8] & (0x80 >> (column % 8))) != 0;
  }
};

// A bitmap font read from a file: its glyphs, all of one height, and which character each draws.
// A glyph may draw several characters (a Unicode table often gives one glyph to look-alikes).
class BitmapFont {
 public:
  int Height() const { return height_; }
  // How many characters it draws.
  std::size_t Characters() const { return glyphOf_.size(); }
  std::size_t Glyphs() const { return widths_.size(); }
  std::optional<FontGlyph> Find(char32_t character) const;

  // Building a font, as the readers do.
  explicit BitmapFont(int height) : height_(height) {}
  // A glyph of `width` dots whose rows the caller then fills: its index.
  std::uint32_t AddGlyph(int width);
  std::uint8_t* GlyphRows(std::uint32_t glyph) { return bits_.data() + offsets_[glyph]; }
  // `character` drawn by `glyph`; the first glyph given a character keeps it.
  void Map(char32_t character, std::uint32_t glyph) { glyphOf_.emplace(character, glyph); }
  void Reserve(std::size_t glyphs, std::size_t bytes);

 private:
  int height_;
  std::vector<std::uint8_t> widths_;
  std::vector<std::uint32_t> offsets_;
  std::vector<std::uint8_t> bits_;
  std::unordered_map<char32_t, std::uint32_t> glyphOf_;
};

// A font, or why the bytes are not one (words that follow the file's name in a message).
struct FontRead {
  std::optional<BitmapFont> font;
  std::string problem;
};

// The limits of what is taken for a bitmap font: larger than any real one (GNU Unifont's whole
// plane is under 4 MiB, the tallest console fonts are 32 rows of 16 dots).
inline constexpr std::size_t kMaxFontBytes = 8u << 20;
inline constexpr int kMaxGlyphRows = 64;
inline constexpr int kMaxGlyphColumns = 64;
inline constexpr std::size_t kMaxGlyphs = 65536;

}  // namespace orivane
