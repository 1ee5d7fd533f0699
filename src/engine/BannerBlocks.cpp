#include "engine/BannerBlocks.h"

#include <utility>

#include "engine/GlyphBits.h"
#include "engine/GlyphLoad.h"

namespace orivane {

namespace {

// Banner lines gathered in memory.
struct BytesSink {
  Bytes& bytes;
  void WriteBanner(std::string_view piece) { bytes.append(piece); }
  void EndBannerLine() { bytes.append("\r\n"); }
};

}  // namespace

BannerBlocks::BannerBlocks(const FontWindow& window, int scale,
                           std::optional<std::string_view> fill, Prepare prepare, int rows)
    : window_(&window), lines_(scale, fill, rows), prepare_(std::move(prepare)) {}

void BannerBlocks::Build(std::uint8_t character) {
  GlyphBits glyph;
  LoadGlyphBits(window_, character, glyph);
  Bytes block;
  BytesSink sink{prepare_ ? block : blocks_[character]};
  lines_.WriteCharacter(sink, glyph, static_cast<char>(character));
  if (prepare_) prepare_(block, blocks_[character]);
  built_.set(character);
}

std::string_view BannerBlocks::BuildLetter(char32_t letter, char cell, const GlyphImage& glyph) {
  Bytes block;
  BytesSink sink{block};
  lines_.WriteCharacter(sink, glyph, cell);
  Bytes& kept = letters_[letter];
  if (prepareLetter_) {
    prepareLetter_(block, kept, letter);
  } else if (prepare_) {
    prepare_(block, kept);
  } else {
    kept = std::move(block);
  }
  return kept;
}

}  // namespace orivane
