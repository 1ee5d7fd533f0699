#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/BannerLines.h"
#include "engine/FontWindow.h"
#include "text/Bytes.h"

namespace orivane {

// Every character's block of banner lines, rendered by BannerLines the first time the character
// is asked for and kept for the run. A block depends only on the character, the fill and the scale,
// so a text of any length costs at most 256 renderings, and what goes out is the same few blocks
// handed on again and again: memory stays flat in the text's length.
class BannerBlocks {
 public:
  // What the output makes of a block's bytes before it is kept (the text format's conversion);
  // appended to `kept`. None keeps the bytes as they are.
  using Prepare = std::function<void(std::string_view block, Bytes& kept)>;

  // `window` is the font the glyphs are read through; it must outlive this.
  BannerBlocks(const FontWindow& window, int scale, std::optional<std::string_view> fill,
               Prepare prepare = {});

  // The character's block, prepared. It stays where it is, unchanged, for the life of this.
  std::string_view Block(std::uint8_t character) {
    if (!built_[character]) Build(character);
    return blocks_[character];
  }

 private:
  void Build(std::uint8_t character);

  const FontWindow* window_;
  BannerLines lines_;
  Prepare prepare_;
  std::array<Bytes, 256> blocks_;
  std::bitset<256> built_;
};

}  // namespace orivane
