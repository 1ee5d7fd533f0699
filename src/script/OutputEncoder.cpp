#include "script/OutputEncoder.h"

#include "cp437/Cp437.h"
#include "cp437/Utf8.h"

namespace orivane {

std::string OutputEncoder::Convert(std::string_view bytes) {
  return FromPrintText(converter_.Convert(bytes));
}

std::string OutputEncoder::Finish() { return FromPrintText(converter_.Finish()); }

// The spooler's text ends a line with LF alone, and no glyph's UTF-8 holds the byte 10 (the glyph
// of byte 10 is a character of its own), so every LF in it is a CR LF of the banner.
std::string OutputEncoder::FromPrintText(const std::string& text) const {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  const bool utf8 = !charset_ || charset_->IsUtf8();
  std::string_view rest = text;
  while (!rest.empty()) {
    if (rest.front() == '\n') {
      out += "\r\n";
      rest.remove_prefix(1);
      continue;
    }
    const Utf8Character character = DecodeUtf8(rest);
    const std::size_t length = character.length == 0 ? rest.size() : character.length;
    if (utf8) {
      out.append(rest.substr(0, length));
    } else {
      // The glyph back to its byte, and on as what the set sends for that byte.
      const std::optional<std::uint8_t> byte = CodePointToCp437(character.codePoint);
      out.append(charset_->Glyph(byte.value_or(0)));
    }
    rest.remove_prefix(length);
  }
  return out;
}

}  // namespace orivane
