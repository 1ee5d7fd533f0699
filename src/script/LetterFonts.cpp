/*
 * Finds a glyph source for each distinct letter of a text and answers later questions from that
 * record. Check must come first: it calls Find for letters not yet in sources_ and stores the
 * results, which OwnByte, Glyph and FontOf then read. An object works either with one named font
 * or with our own bytes backed by fallback fonts, and font_ being set decides which. A letter
 * without a source becomes a failure worded by Refusal.
 */
#include "script/LetterFonts.h"

#include <cstdio>

#include "errors/ShellQuote.h"
#include "fonts/FontFile.h"
#include "fonts/FontPlaces.h"
#include "script/Cp437Text.h"
#include "utf8/Utf8.h"

namespace orivane {

std::string NamedLetter(std::size_t position, char32_t letter) {
  char name[16];
  // At least four hex digits, more where needed: U+0041, but U+1F600.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(letter));
  return "character " + std::to_string(position) + " of the text, " + name + " " +
         ShellQuoted(EncodeUtf8(letter), Quoting::kAlways);
}

LetterFonts::LetterFonts() : fallback_(std::make_unique<FallbackFonts>()) {}

Result<std::unique_ptr<LetterFonts>> LetterFonts::Named(const std::string& font) {
  const FontPlace place = FindFont(font);
  if (!place.problem.empty()) return Failure{place.problem};
  FontRead read = ReadFontFile(place.path);
  if (!read.font) return Failure{read.problem};
  auto fonts = std::make_unique<LetterFonts>();
  // The constructor made the fallback fonts; dropping them leaves exactly one of font_ and
  // fallback_ set.
  fonts->fallback_.reset();
  fonts->font_ = std::make_unique<BitmapFont>(std::move(*read.font));
  fonts->fontName_ = font;
  return fonts;
}

std::optional<LetterFonts::Source> LetterFonts::Find(char32_t letter) {
  if (font_) {
    const std::optional<FontGlyph> glyph = font_->Find(letter);
    // A named font stands alone: even a letter with a code page 437 byte is refused if the font
    // lacks it.
    if (!glyph) return std::nullopt;
    return Source{std::nullopt, *glyph, fontName_};
  }
  if (const std::optional<std::uint8_t> own = CharacterToCp437(letter)) {
    // The glyph stays empty here, so callers ask OwnByte before Glyph, as PutBlocks does.
    return Source{own, {}, {}};
  }
  const std::optional<FallbackFonts::Found> found = fallback_->Find(letter);
  if (!found) return std::nullopt;
  return Source{std::nullopt, found->glyph, found->font};
}

Result<> LetterFonts::Check(const std::u32string& letters) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const char32_t letter = letters[i];
    // A repeated letter is looked up once, so a refusal names its first place in the text.
    if (sources_.contains(letter)) continue;
    std::optional<Source> source = Find(letter);
    if (!source) return Failure{Refusal(i + 1, letter)};
    sources_.emplace(letter, std::move(*source));
  }
  return {};
}

std::string LetterFonts::Refusal(std::size_t position, char32_t letter) const {
  const std::string named = NamedLetter(position, letter);
  if (font_) {
    return named + ", is not in the font " + ShellQuoted(fontName_, Quoting::kAlways);
  }
  const std::string lacking = named + ", has no form in code page 437";
  if (!FallbackFonts::AnyInstalled()) {
    return lacking +
           ", and no 8x8 console font is installed to draw it: the package "
           "console-setup-linux has them (or give --font=FONT)";
  }
  // GNU Unifont draws nearly all of the Basic Multilingual Plane, but 16 rows high: only with
  // --font, as letters of another size.
  const FontRead unifont = ReadFontFile(UnifontFile());
  if (unifont.font && unifont.font->Find(letter)) {
    return lacking + " nor in an 8x8 console font: --font=unifont draws it, 16 rows high";
  }
  // Reached with Unifont unreadable: the package is suggested up to U+FFFF only, so U+1F600 gets
  // the general advice below.
  if (!unifont.font && letter <= 0xFFFF) {
    return lacking + " nor in an 8x8 console font: the package unifont has it, for --font=unifont";
  }
  return lacking + " nor in a font installed: --font=FILE draws it from a font that has it";
}

std::optional<std::uint8_t> LetterFonts::OwnByte(char32_t letter) const {
  // For a letter Check has not recorded, at() throws std::out_of_range.
  return sources_.at(letter).own;
}

GlyphImage LetterFonts::Glyph(char32_t letter) const {
  const FontGlyph& glyph = sources_.at(letter).glyph;
  GlyphImage image(glyph.width, glyph.height);
  for (int row = 0; row < glyph.height; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      // Glyph dots count from 0 and image cells from 1: dot column 0, row 0 lands in image(1, 1).
      image(column + 1, row + 1) = glyph.Dot(column, row) ? 1 : 0;
    }
  }
  return image;
}

std::string LetterFonts::FontOf(char32_t letter) const { return sources_.at(letter).font; }

}  // namespace orivane
