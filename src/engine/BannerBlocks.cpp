/*
 * Renders a block on a cache miss and stores what is kept of it. Both builders gather lines in a
 * local buffer, then hand it to a prepare function or, for Bytes without one, move it in. They
 * share `lines_`, whose dot cell changes as entered, so builds must not overlap.
 */
#include "engine/BannerBlocks.h"

#include <type_traits>
#include <utility>

#include "engine/GlyphBits.h"
#include "engine/GlyphLoad.h"

namespace orivane {

namespace {

// Banner lines gathered in memory.
struct BytesSink {
  Bytes& bytes;
  void WriteBanner(BytesView piece) { bytes.append(piece); }
  void EndBannerLine() { bytes.append("\r\n"); }
};

}  // namespace

template <class Kept>
BannerBlocks<Kept>::BannerBlocks(const FontWindow& window, int scale, std::optional<BytesView> fill,
                                 Prepare prepare, int rows)
    : window_(&window), lines_(scale, fill, rows), prepare_(std::move(prepare)) {}

template <class Kept>
void BannerBlocks<Kept>::Build(std::uint8_t character) {
  GlyphBits glyph;
  LoadGlyphBits(window_, character, glyph);
  Bytes block;
  BytesSink sink{block};
  lines_.WriteCharacter(sink, glyph, static_cast<char>(character));
  if (prepare_) {
    prepare_(block, blocks_[character]);
  } else if constexpr (std::is_same_v<Kept, Bytes>) {
    blocks_[character] = std::move(block);
  }
  // Set last: if rendering or preparing throws, the next Block call builds again.
  built_.set(character);
}

template <class Kept>
auto BannerBlocks<Kept>::BuildLetter(char32_t letter, char cell, const GlyphImage& glyph) -> View {
  Bytes block;
  BytesSink sink{block};
  lines_.WriteCharacter(sink, glyph, cell);
  // The entry is made only after rendering, since LetterBlock takes whatever it finds here as
  // finished.
  Kept& kept = letters_[letter];
  if (prepareLetter_) {
    prepareLetter_(block, kept, letter);
  } else if (prepare_) {
    prepare_(block, kept);
  } else if constexpr (std::is_same_v<Kept, Bytes>) {
    kept = std::move(block);
  }
  return kept;
}

template class BannerBlocks<Bytes>;
template class BannerBlocks<std::string>;

}  // namespace orivane
