/*
 * Settles which of two forms a banner's text takes and what follows from that form. BannerTextOf
 * gives either code page 437 bytes with a null fonts pointer, or the letters with fonts whose
 * Check has passed; CheckForBannerFile tells the two apart by that pointer. TextStart reads only
 * the letters, so it gives an empty string for the byte form.
 */
#include "script/BannerText.h"

#include "cp437/Cp437.h"
#include "errors/ShellQuote.h"
#include "script/Cp437Text.h"
#include "utf8/Utf8.h"

namespace orivane {

char AsEnteredCell(char32_t letter) {
  const std::optional<std::uint8_t> byte = CharacterToCp437(letter);
  return byte ? static_cast<char>(*byte) : kLetterCellStandIn;
}

Result<BannerText> BannerTextOf(const std::u32string& letters,
                                const std::optional<std::string>& font) {
  BannerText banner;
  if (!font) {
    // Our own font's letters only: its bytes, drawn as the interactive run draws them.
    banner.bytes.reserve(letters.size());
    for (const char32_t letter : letters) {
      const std::optional<std::uint8_t> byte = CharacterToCp437(letter);
      // One letter without a byte sends the whole text to the fonts: of U+0041 U+0416 one byte is
      // kept, 1 is not 2, and the bytes are dropped. An empty text compares 0 with 0 and keeps the
      // byte form.
      if (!byte) break;
      banner.bytes.push_back(static_cast<char>(*byte));
    }
    if (banner.bytes.size() == letters.size()) return banner;
    banner.bytes.clear();
    banner.fonts = std::make_shared<LetterFonts>();
  } else {
    Result<std::unique_ptr<LetterFonts>> named = LetterFonts::Named(*font);
    if (!named) return named.Failed();
    banner.fonts = std::move(*named);
  }
  // Check records a source for each letter; OwnByte and Glyph look letters up there later.
  if (Result<> found = banner.fonts->Check(letters); !found) return found.Failed();
  banner.letters = letters;
  return banner;
}

Result<> CheckForBannerFile(const BannerText& text, const ScriptOptions& options) {
  if (!text.fonts) return {};
  if (text.Rows() != 8) {
    return Failure{"the font " + ShellQuoted(options.font.value_or(""), Quoting::kAlways) + " is " +
                       std::to_string(text.Rows()) +
                       " rows high, and a banner file (ban) holds letters 8 rows high only: give "
                       "--format=text, pdf, svg or png",
                   true};
  }
  if (options.fill) return {};
  for (std::size_t i = 0; i < text.letters.size(); ++i) {
    const char32_t letter = text.letters[i];
    if (CharacterToCp437(letter)) continue;
    return Failure{NamedLetter(i + 1, letter) +
                       ", has no byte in code page 437 for a banner file (ban) to build its "
                       "letter from: give a fill character with -f",
                   true};
  }
  return {};
}

std::string TextStart(const BannerText& text, std::size_t letters) {
  std::string start;
  for (std::size_t i = 0; i < letters && i < text.letters.size(); ++i) {
    const char32_t letter = text.letters[i];
    // Control characters and DEL go through code page 437 to become visible glyphs, not raw
    // controls.
    if (letter < 0x20 || letter == 0x7F) {
      start += Cp437ToUtf8(static_cast<std::uint8_t>(letter));
    } else {
      start += EncodeUtf8(letter);
    }
  }
  return start;
}

}  // namespace orivane
