#include "script/BannerText.h"

#include "cp437/Cp437.h"
#include "script/Cp437Text.h"
#include "utf8/Utf8.h"

namespace orivane {

char AsEnteredCell(char32_t letter) {
  const std::optional<std::uint8_t> byte = CharacterToCp437(letter);
  return byte ? static_cast<char>(*byte) : kLetterCellStandIn;
}

std::string TextStart(const BannerText& text, std::size_t letters) {
  std::string start;
  for (std::size_t i = 0; i < letters && i < text.letters.size(); ++i) {
    const char32_t letter = text.letters[i];
    if (letter < 0x20 || letter == 0x7F) {
      start += Cp437ToUtf8(static_cast<std::uint8_t>(letter));
    } else {
      start += EncodeUtf8(letter);
    }
  }
  return start;
}

}  // namespace orivane
