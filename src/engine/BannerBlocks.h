#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/BannerLines.h"
#include "engine/FontWindow.h"
#include "engine/GlyphImage.h"
#include "text/Bytes.h"

namespace orivane {

// Every character's block of banner lines, rendered by BannerLines the first time the character
// is asked for and kept for the run. A block depends only on the character, the fill and the scale,
// so a text of any length costs at most 256 renderings, and what goes out is the same few blocks
// handed on again and again: memory stays flat in the text's length.
//
// `Kept` is what a block is kept as: Bytes, the code page 437 lines as rendered, or std::string,
// the bytes an output writes, which its Prepare makes of them (the text format's glyphs in the
// output's character set, or the banner file's bytes as they are).
template <class Kept>
class BannerBlocks {
 public:
  using View = std::basic_string_view<char, typename Kept::traits_type>;

  // What the output makes of a block's bytes before it is kept; appended to `kept`. None keeps
  // the bytes as they are: for Bytes only, as an output's bytes are always prepared.
  using Prepare = std::function<void(BytesView block, Kept& kept)>;

  // What the output makes of the block of a letter from another font, told which letter it is.
  using PrepareLetter = std::function<void(BytesView block, Kept& kept, char32_t letter)>;

  // `window` is the font the glyphs are read through; it must outlive this. `rows` is the height
  // of every glyph this is given: our font's 8, or another font's.
  BannerBlocks(const FontWindow& window, int scale, std::optional<BytesView> fill,
               Prepare prepare = {}, int rows = kOwnGlyphRows);

  // The character's block, prepared. It stays where it is, unchanged, for the life of this.
  View Block(std::uint8_t character) {
    if (!built_[character]) Build(character);
    return blocks_[character];
  }

  // The block of a letter of another font, drawn from the glyph `glyphOf()` gives, asked for
  // only the first time; `cell` is the byte each dot is built from as entered. Prepared by
  // `prepareLetter` where it is given, else as Block's are; it too stays where it is.
  template <class GlyphOf>
  View LetterBlock(char32_t letter, char cell, GlyphOf&& glyphOf) {
    const auto found = letters_.find(letter);
    if (found != letters_.end()) return found->second;
    return BuildLetter(letter, cell, glyphOf());
  }
  void PrepareLettersWith(PrepareLetter prepare) { prepareLetter_ = std::move(prepare); }

 private:
  void Build(std::uint8_t character);
  View BuildLetter(char32_t letter, char cell, const GlyphImage& glyph);

  const FontWindow* window_;
  BannerLines lines_;
  Prepare prepare_;
  std::array<Kept, 256> blocks_;
  std::bitset<256> built_;
  PrepareLetter prepareLetter_;
  std::unordered_map<char32_t, Kept> letters_;  // nodes: a block never moves
};

extern template class BannerBlocks<Bytes>;
extern template class BannerBlocks<std::string>;

}  // namespace orivane
