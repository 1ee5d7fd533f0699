/*
 * Reads the text a line at a time, checking a line in full before its glyph is added. The first
 * bad line ends the reading with its number, and the glyphs gathered so far are dropped.
 */
#include "fonts/HexFont.h"

#include <string>
#include <utility>

namespace orivane {

namespace {

constexpr int kHexRows = 16;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Empty text is refused too, so "0041:" fails here.
bool AllHex(std::string_view text) {
  for (const char c : text) {
    if (HexDigit(c) < 0) return false;
  }
  return !text.empty();
}

}  // namespace

FontRead ReadHex(std::string_view bytes) {
  BitmapFont font(kHexRows);
  // A glyph takes about 40 bytes of the file and 16 or 32 of ours.
  font.Reserve(bytes.size() / 40, bytes.size() / 2);
  std::size_t lineNumber = 0;
  while (!bytes.empty()) {
    ++lineNumber;
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // The last line may lack a newline; without this case npos + 1 would wrap to 0, nothing would
    // be removed and the loop would not end.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Worded only for the line that is bad: a font has tens of thousands of good ones.
    const auto bad = [lineNumber] {
      return FontRead{std::nullopt, "has a line " + std::to_string(lineNumber) +
                                        " that is not CODE:DOTS with 32 or 64 hex digits of dots"};
    };
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon < 4 || colon > 6) return bad();
    const std::string_view code = line.substr(0, colon);
    const std::string_view dots = line.substr(colon + 1);
    if (!AllHex(code) || !AllHex(dots) || (dots.size() != 32 && dots.size() != 64)) {
      return bad();
    }
    char32_t character = 0;
    // "0041" gives 4 * 16 + 1 = 65, the letter A. Six digits at most, so the value cannot
    // overflow.
    for (const char c : code) character = character * 16 + static_cast<char32_t>(HexDigit(c));
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
      return bad();
    }
    if (font.Glyphs() == kMaxGlyphs * 2) {
      return {std::nullopt, "has more than " + std::to_string(kMaxGlyphs * 2) + " glyphs"};
    }
    const int width = dots.size() == 32 ? 8 : 16;
    const std::uint32_t glyph = font.AddGlyph(width);
    // Taken anew after each AddGlyph, which may move the bytes.
    std::uint8_t* rows = font.GlyphRows(glyph);
    for (std::size_t i = 0; i < dots.size(); i += 2) {
      // Two digits make one byte: "3C" is 3 * 16 + 12 = 60, the middle four dots of eight. At 16
      // across, each row is two such bytes.
      rows[i / 2] = static_cast<std::uint8_t>(HexDigit(dots[i]) * 16 + HexDigit(dots[i + 1]));
    }
    // A code given twice adds a second glyph, but the first stays the one drawn.
    font.Map(character, glyph);
  }
  if (font.Glyphs() == 0) return {std::nullopt, "holds no glyph"};
  return {std::move(font), {}};
}

}  // namespace orivane
