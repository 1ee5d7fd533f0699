/*
 * Keeps the rows of its glyphs back to back in one byte array and finds them by offset, so a glyph
 * handed out may dangle once another is added.
 */
#include "fonts/BitmapFont.h"

namespace orivane {

std::optional<FontGlyph> BitmapFont::Find(char32_t character) const {
  const auto found = glyphOf_.find(character);
  if (found == glyphOf_.end()) return std::nullopt;
  const std::uint32_t glyph = found->second;
  return FontGlyph{widths_[glyph], height_, bits_.data() + offsets_[glyph]};
}

std::uint32_t BitmapFont::AddGlyph(int width) {
  const auto index = static_cast<std::uint32_t>(widths_.size());
  widths_.push_back(static_cast<std::uint8_t>(width));
  offsets_.push_back(static_cast<std::uint32_t>(bits_.size()));
  // Rows take whole bytes: 9 dots need 2, so 16 rows add 32 bytes.
  bits_.resize(bits_.size() + static_cast<std::size_t>((width + 7) / 8 * height_));
  return index;
}

void BitmapFont::Reserve(std::size_t glyphs, std::size_t bytes) {
  widths_.reserve(glyphs);
  offsets_.reserve(glyphs);
  bits_.reserve(bytes);
  glyphOf_.reserve(glyphs);
}

}  // namespace orivane
