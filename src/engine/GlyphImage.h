#pragma once

#include <cstdint>
#include <vector>

namespace orivane {

// The dots of a glyph of any size, 0 or 1, indexed (k, j) from 1 as GlyphBits is: k the dot
// column (1 leftmost), j the dot row (1 top). Fonts other than our own give glyphs of other sizes.
class GlyphImage {
 public:
  GlyphImage(int width, int height)
      : width_(width), height_(height), dots_(static_cast<std::size_t>(width * height)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t& operator()(int k, int j) { return dots_[Index(k, j)]; }
  std::uint8_t operator()(int k, int j) const { return dots_[Index(k, j)]; }

 private:
  std::size_t Index(int k, int j) const {
    return static_cast<std::size_t>(k - 1) * height_ + static_cast<std::size_t>(j - 1);
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> dots_;
};

}  // namespace orivane
