#pragma once

#include <array>
#include <cstdint>

namespace orivane {

// The 8x8 dots of one character, 0 or 1, indexed (k, j) from 1: k the dot column (1 leftmost),
// j the dot row (1 top).
class GlyphBits {
 public:
  static constexpr int Width() { return 8; }
  static constexpr int Height() { return 8; }
  std::int16_t& operator()(int k, int j) { return dots_[(k - 1) * 8 + (j - 1)]; }
  std::int16_t operator()(int k, int j) const { return dots_[(k - 1) * 8 + (j - 1)]; }

 private:
  std::array<std::int16_t, 64> dots_{};
};

}  // namespace orivane
