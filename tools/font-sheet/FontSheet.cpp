// Prints every glyph of the banner font as text: 16 glyphs to a band, each under its code in
// decimal and hex, '#' a dot and '.' none. After the table come a few strings drawn glyph against
// glyph with no gap, to judge how box lines join and how letters read side by side.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/Font.h"

namespace orivane {
namespace {

constexpr int kGlyphsPerBand = 16;

bool Dot(int code, int row, int column) {
  return (FontTable()[code * 8 + row] & (0x80 >> column)) != 0;
}

void PrintBand(std::ostream& out, int firstCode) {
  for (int code = firstCode; code < firstCode + kGlyphsPerBand; ++code) {
    char label[16];
    std::snprintf(label, sizeof label, "%3d %02Xh", code, code);
    out << label << (code + 1 < firstCode + kGlyphsPerBand ? "  " : "\n");
  }
  for (int row = 0; row < 8; ++row) {
    for (int code = firstCode; code < firstCode + kGlyphsPerBand; ++code) {
      for (int column = 0; column < 8; ++column) out << (Dot(code, row, column) ? '#' : '.');
      out << (code + 1 < firstCode + kGlyphsPerBand ? "  " : "\n");
    }
  }
  out << '\n';
}

// One line of text as the banner font draws it, glyphs touching.
void PrintJoined(std::ostream& out, std::string_view text) {
  for (int row = 0; row < 8; ++row) {
    std::string line;
    for (unsigned char code : text) {
      for (int column = 0; column < 8; ++column) line += Dot(code, row, column) ? '#' : ' ';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

// Box drawing in every line style, so every joint between neighbouring cells is on show, then
// shades, blocks, the integral halves and some text with easily confused letters.
constexpr std::string_view kSamples[] = {
    "\xC9\xCD\xCB\xCD\xBB \xDA\xC4\xC2\xC4\xBF",
    "\xBA \xBA \xBA \xB3 \xB3 \xB3",
    "\xCC\xCD\xCE\xCD\xB9 \xC3\xC4\xC5\xC4\xB4",
    "\xC8\xCD\xCA\xCD\xBC \xC0\xC4\xC1\xC4\xD9",
    "",
    "\xD5\xCD\xD1\xCD\xB8 \xD6\xC4\xD2\xC4\xB7",
    "\xB3 \xB3 \xB3 \xBA \xBA \xBA",
    "\xC6\xCD\xD8\xCD\xB5 \xC7\xC4\xD7\xC4\xB6",
    "\xD4\xCD\xCF\xCD\xBE \xD3\xC4\xD0\xC4\xBD",
    "",
    "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB\xDC\xDF\xDD\xDE",
    "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB\xDF\xDC\xDD\xDE",
    "",
    " \xF4",
    " \xF5",
    "",
    "Orivane 1.2",
    "",
    "0O 1lI| rn m",
    "",
    "gjpqy \x84\x94\x81 \x8E\x99\x9A",
    "",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): two pieces, so the escape ends before "a".
    "Fa\x87"
    "ade \x90t\x82",
};

void PrintSheet(std::ostream& out) {
  out << "Banner font: codes 0-255, '#' a dot, '.' none, each glyph under its code (decimal, "
         "hex).\n\n";
  for (int firstCode = 0; firstCode < 256; firstCode += kGlyphsPerBand) PrintBand(out, firstCode);
  out << "Side by side, glyphs touching:\n\n";
  for (std::string_view sample : kSamples) {
    if (sample.empty()) {
      out << '\n';
    } else {
      PrintJoined(out, sample);
    }
  }
}

}  // namespace
}  // namespace orivane

int main() {
  orivane::PrintSheet(std::cout);
  std::cout.flush();
  return std::cout ? 0 : 1;
}
