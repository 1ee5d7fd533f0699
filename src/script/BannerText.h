#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/BannerBlocks.h"
#include "script/LetterFonts.h"
#include "script/Result.h"
#include "script/ScriptOptions.h"
#include "text/Bytes.h"

namespace orivane {

// A banner's text, read and checked: the bytes of our own font where every letter is drawn from
// it, as the interactive run draws them; else the letters, and the fonts that draw each.
struct BannerText {
  Bytes bytes;
  std::u32string letters;
  std::shared_ptr<LetterFonts> fonts;  // none: the bytes

  int Rows() const { return fonts ? fonts->Rows() : 8; }
  std::size_t Size() const { return fonts ? letters.size() : bytes.size(); }
};

// The banner's text of `letters` (composed): our own font's bytes where it draws them all and no
// `font` is given, else the letters with the fonts that draw them, every letter found one. A font
// that cannot be read, or a letter no font draws, is the failure.
Result<BannerText> BannerTextOf(const std::u32string& letters,
                                const std::optional<std::string>& font);

// What the banner file cannot hold: letters of another height than 8 rows, and, as entered, a
// letter that has no code page 437 byte to be built from. A usage failure.
Result<> CheckForBannerFile(const BannerText& text, const ScriptOptions& options);

// The byte each dot of a letter from another font is built from as entered: the letter's own
// byte where code page 437 has it, else the full block.
inline constexpr char kLetterCellStandIn = '\xDB';
char AsEnteredCell(char32_t letter);

// Hands each letter's block, in the text's order, to `put`, which gives false to stop there. A
// letter of another font is built, as entered, from the byte `cellOf` gives for it.
template <class Kept, class Put, class CellOf = char (*)(char32_t)>
void PutBlocks(const BannerText& text, BannerBlocks<Kept>& blocks, Put put,
               CellOf cellOf = AsEnteredCell) {
  if (!text.fonts) {
    for (const char character : text.bytes) {
      if (!put(blocks.Block(static_cast<std::uint8_t>(character)))) return;
    }
    return;
  }
  const LetterFonts& fonts = *text.fonts;
  for (const char32_t letter : text.letters) {
    const std::optional<std::uint8_t> own = fonts.OwnByte(letter);
    const typename BannerBlocks<Kept>::View block =
        own ? blocks.Block(*own)
            : blocks.LetterBlock(letter, cellOf(letter), [&] { return fonts.Glyph(letter); });
    if (!put(block)) return;
  }
}

// The start of the text as UTF-8, control characters as their glyphs, for a job's title.
std::string TextStart(const BannerText& text, std::size_t letters);

}  // namespace orivane
