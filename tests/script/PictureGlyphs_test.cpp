// A picture of letters from another font, built from themselves: each such letter's cells hold a
// byte no other cell of the banner holds, and the request carries that letter's glyph for it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "script/PictureOutput.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

// The banner's lines, letter after letter, without the empty line after each.
std::vector<Bytes> Lines(const BannerLetters& banner) {
  std::vector<Bytes> lines;
  for (const std::uint32_t distinct : banner.Sequence()) {
    const BannerLetters::Letter& letter = banner.Letters()[distinct];
    std::uint32_t begin = 0;
    for (const std::uint32_t end : letter.lineEnds) {
      lines.push_back(letter.cells.substr(begin, end - begin));
      begin = end;
    }
  }
  return lines;
}

TEST(PictureGlyphs, EachLetterOfAnotherFontHasACellByteAndGlyphOfItsOwn) {
  // A PSF1 font whose glyph g has every row g, mapping glyph 1 to the Cyrillic Zhe, glyph 2 to
  // the Hebrew alef and glyph 'A' to 'A'.
  std::string font = {0x36, 0x04, 0x02, 0x08};
  for (int glyph = 0; glyph < 256; ++glyph) font += std::string(8, static_cast<char>(glyph));
  for (int glyph = 0; glyph < 256; ++glyph) {
    if (glyph == 1) font += "\x16\x04";
    if (glyph == 2) font += "\xD0\x05";
    if (glyph == 'A') font += "A";
    if (glyph == 'A') font += std::string(1, '\0');
    font += "\xFF\xFF";
  }
  support::TemporaryDirectory dir;
  support::WriteFile(dir / "f.psf", font);
  Result<std::unique_ptr<LetterFonts>> fonts = LetterFonts::Named(dir / "f.psf");
  ASSERT_TRUE(fonts) << fonts.Why();
  BannerText text;
  text.letters = U"\u0416A\u05D0\u0416";
  text.fonts = std::move(*fonts);
  ASSERT_TRUE(text.fonts->Check(text.letters));

  ScriptOptions options;
  std::vector<PictureGlyph> glyphs;
  const std::vector<Bytes> lines = Lines(BannerLettersOf(text, options, &glyphs));
  ASSERT_EQ(glyphs.size(), 2u) << "Zhe and alef once each; A is its own byte";
  EXPECT_NE(glyphs[0].byte, glyphs[1].byte);
  for (const PictureGlyph& glyph : glyphs) {
    EXPECT_EQ(glyph.width, 8);
    EXPECT_EQ(glyph.height, 8);
    EXPECT_NE(glyph.byte, 'A');
    EXPECT_NE(glyph.byte, ' ');
  }
  // Glyph 1's rows are all 00000001, glyph 2's 00000010.
  const auto rows = [](std::vector<std::uint8_t> row) {
    std::vector<std::uint8_t> dots;
    for (int i = 0; i < 8; ++i) dots.insert(dots.end(), row.begin(), row.end());
    return dots;
  };
  EXPECT_EQ(glyphs[0].dots, rows({0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(glyphs[1].dots, rows({0, 0, 0, 0, 0, 0, 1, 0}));
  // The cells: blanks, A's own byte, and each other letter's byte, the first letter all its own.
  std::set<char> cells;
  for (const Bytes& line : lines) cells.insert(line.begin(), line.end());
  const std::set<char> expected = {' ', 'A', static_cast<char>(glyphs[0].byte),
                                   static_cast<char>(glyphs[1].byte)};
  EXPECT_EQ(cells, expected);
  EXPECT_EQ(lines[7], Bytes(24, ' ') + Bytes(24, static_cast<char>(glyphs[0].byte)))
      << "the last column of Zhe's glyph: every row a dot";
  // With a fill, every letter is built from it, as the banner file has it.
  options.fill = '#';
  std::vector<PictureGlyph> none;
  const std::vector<Bytes> filled = Lines(BannerLettersOf(text, options, &none));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(filled[7], Bytes(24, ' ') + Bytes(24, '#'));
}

}  // namespace
}  // namespace orivane
