#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/GlyphImage.h"
#include "fonts/BitmapFont.h"
#include "fonts/FallbackFonts.h"
#include "script/Result.h"

namespace orivane {

// A letter as a message names it: "character 3 of the text, U+0421 'С'".
std::string NamedLetter(std::size_t position, char32_t letter);

// Where each letter of a banner is drawn from: our own font where it has the letter, else the
// first 8x8 console font that has it (FallbackFonts); or, with --font, every letter from that one
// font. A font is read only when a letter asks for it, once a run.
class LetterFonts {
 public:
  // Our own font, with the console fonts behind it.
  LetterFonts();
  // One font, by name or path (FindFont), read now: a font that cannot be read is a failure.
  static Result<std::unique_ptr<LetterFonts>> Named(const std::string& font);

  // How high the letters are, in dots: 8, or the one font's height.
  int Rows() const { return font_ ? font_->Height() : 8; }
  bool OneFont() const { return font_ != nullptr; }

  // Finds every letter of `letters` a glyph, reading fonts as they are needed. A letter no font
  // draws is a failure that names it by its place in the text and says what would draw it.
  Result<> Check(const std::u32string& letters);

  // After Check, of one of its letters: the byte of our own font that draws it, if ours does.
  std::optional<std::uint8_t> OwnByte(char32_t letter) const;
  // The letter's glyph in the font that draws it, where that is not ours.
  GlyphImage Glyph(char32_t letter) const;
  // The name of the font that draws it: "" for our own.
  std::string FontOf(char32_t letter) const;

 private:
  struct Source {
    std::optional<std::uint8_t> own;
    FontGlyph glyph;
    std::string font;
  };
  std::optional<Source> Find(char32_t letter);
  std::string Refusal(std::size_t position, char32_t letter) const;

  std::unique_ptr<BitmapFont> font_;  // the one font, with --font
  std::string fontName_;
  std::unique_ptr<FallbackFonts> fallback_;
  std::unordered_map<char32_t, Source> sources_;
};

}  // namespace orivane
