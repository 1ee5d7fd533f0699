#include "fonts/FallbackFonts.h"

#include "fonts/FontFile.h"
#include "fonts/FontPlaces.h"

namespace orivane {

std::optional<FallbackFonts::Found> FallbackFonts::Find(char32_t character) {
  // Room for them all at once: a glyph found points into its font, which must stay put.
  if (read_.empty()) read_.reserve(FallbackFontNames().size());
  for (std::size_t i = 0;; ++i) {
    if (i == read_.size()) {
      if (i == FallbackFontNames().size()) return std::nullopt;
      Entry entry{FallbackFontNames()[i], std::nullopt};
      if (const std::string path = ConsoleFontPath(entry.name); !path.empty()) {
        FontRead read = ReadFontFile(path);
        // Only a font of our letters' size stands in for ours.
        if (read.font && read.font->Height() == 8) entry.font = std::move(read.font);
      }
      read_.push_back(std::move(entry));
    }
    const Entry& entry = read_[i];
    if (!entry.font) continue;
    if (const std::optional<FontGlyph> glyph = entry.font->Find(character);
        glyph && glyph->width == 8) {
      return Found{*glyph, entry.name};
    }
  }
}

bool FallbackFonts::AnyInstalled() {
  for (const char* name : FallbackFontNames()) {
    if (!ConsoleFontPath(name).empty()) return true;
  }
  return false;
}

}  // namespace orivane
