// Code page 437 banner text to the UTF-8 plain text the spooler reads, and the shape the layout
// is chosen from; and to the scripting mode's text in a character set, which keeps CR LF.
#include "charset/GlyphText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cp437/Cp437Bytes.h"

namespace orivane {
namespace {

std::string ConvertWhole(const Bytes& bytes) {
  GlyphTextConverter converter;
  std::string text = converter.Convert(bytes);
  return text + converter.Finish();
}

struct TextCase {
  const char* name;
  Bytes cp437;
  std::string utf8;
};

class GlyphTextConversion : public testing::TestWithParam<TextCase> {};

TEST_P(GlyphTextConversion, EveryByteIsItsGlyphAndOnlyCrLfEndsALine) {
  EXPECT_EQ(ConvertWhole(GetParam().cp437), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphTextConversion,
    testing::Values(TextCase{"Ascii", "AB #\r\n", "AB #\n"},
                    TextCase{"BlockFills", "\xDB\xB0\xB1\xB2\r\n", "\u2588\u2591\u2592\u2593\n"},
                    TextCase{"AccentsAndLines", "\x82\xC9\xCD\xBB\r\n",
                             "\u00E9\u2554\u2550\u2557\n"},
                    // The fills a TAB, Ctrl+J, Ctrl+L and Ctrl+M give: glyphs, not layout.
                    TextCase{"ControlBytes", Bytes("\x01\x09\x0A\x0C\x0D\x7F", 6) + "\r\n",
                             "\u263A\u25CB\u25D9\u2640\u266A\u2302\n"},
                    TextCase{"ZeroIsABlank", Bytes("A\0B", 3) + "\r\n", "A B\n"},
                    TextCase{"LoneCrBeforeCrLf", "\r\r\n", "\u266A\n"},
                    TextCase{"LfBeforeCrLf", "\n\r\n", "\u25D9\n"},
                    TextCase{"CrLfThenLf", "\r\n\n", "\n\u25D9"},
                    TextCase{"LfCr", "\n\r", "\u25D9\u266A"},
                    TextCase{"CrAtTheEnd", "A\r", "A\u266A"}, TextCase{"Empty", "", ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(GlyphTextConversion, ACrLfSplitBetweenPiecesStillEndsTheLine) {
  const Bytes banner = "\xDB\xDB\r\n\r\n\x0D\x0A\x0D";
  const std::string whole = ConvertWhole(banner);
  for (std::size_t cut = 0; cut <= banner.size(); ++cut) {
    GlyphTextConverter converter;
    std::string pieces = converter.Convert(banner.substr(0, cut));
    pieces += converter.Convert(banner.substr(cut));
    pieces += converter.Finish();
    EXPECT_EQ(pieces, whole) << "cut at " << cut;
  }
}

// The caller's buffer keeps what it held and gains the text, by the padded table and by the
// string path (a line end longer than a padded glyph) alike, piece after piece.
TEST(GlyphTextConversion, ConvertingIntoABufferAppendsToWhatItHolds) {
  for (const std::string_view lineEnd : {std::string_view("\n"), std::string_view("<br>\n")}) {
    GlyphTextConverter converter(TerminalCharset(), lineEnd);
    std::string buffer = "held:";
    converter.Convert("\xDB" + Bytes(20, 'A') + "\r", buffer);
    converter.Convert("\n\x01", buffer);
    EXPECT_EQ(buffer, "held:\u2588" + std::string(20, 'A') + std::string(lineEnd) + "\u263A")
        << lineEnd;
  }
}

std::string ConvertPieces(const std::vector<Bytes>& pieces, GlyphTextConverter converter) {
  std::string out;
  for (const Bytes& piece : pieces) out += converter.Convert(piece);
  return out + converter.Finish();
}

TEST(GlyphTextWithCrLf, OnlyCrLfEndsALineAndStaysCrLf) {
  const GlyphTextConverter utf8(TerminalCharset(), "\r\n");
  EXPECT_EQ(ConvertPieces({"ab\r\n"}, utf8), "ab\r\n");
  EXPECT_EQ(ConvertPieces({"\n\r\x0C\t\r\n"}, utf8),
            "\xE2\x97\x99\xE2\x99\xAA\xE2\x99\x80\xE2\x97\x8B\r\n");
  EXPECT_EQ(ConvertPieces({Bytes("\0\xDB", 2)}, utf8), " \xE2\x96\x88") << "byte 0 a blank";
  EXPECT_EQ(ConvertPieces({"a\r", "\nb\r"}, utf8), "a\r\nb\xE2\x99\xAA")
      << "CR LF split, and a CR at the end";
}

TEST(GlyphTextWithCrLf, OutsideUtf8EachGlyphIsWhatTheSetSendsForIt) {
  const std::optional<TerminalCharset> latin1 = TerminalCharset::Named("ISO-8859-1");
  ASSERT_TRUE(latin1);
  EXPECT_EQ(ConvertPieces({"caf\x82\r\n"}, GlyphTextConverter(*latin1, "\r\n")), "caf\xE9\r\n");
  EXPECT_EQ(ConvertPieces({"\xDB", "\r"}, GlyphTextConverter(*latin1, "\r\n")),
            std::string(latin1->Glyph(0xDB)) + std::string(latin1->Glyph(0x0D)));
}

// Printable ASCII goes through eight bytes at a time: a byte just outside it, anywhere among
// them, must still become its glyph, in UTF-8 and in a set whose glyphs are single bytes.
TEST(GlyphTextConversion, ABytePastPrintableAsciiAnywhereInARunIsItsGlyph) {
  const std::optional<TerminalCharset> latin1 = TerminalCharset::Named("ISO-8859-1");
  ASSERT_TRUE(latin1);
  for (const TerminalCharset& charset : {TerminalCharset(), *latin1}) {
    for (const int odd : {0x00, 0x01, 0x09, 0x1F, 0x7F, 0x80, 0x82, 0xDB, 0xFF}) {
      for (std::size_t at = 0; at < 19; ++at) {
        Bytes cp437 = " ~ ~abcdefghijklmnop";
        cp437[at] = static_cast<char>(odd);
        std::string expected;
        for (const char byte : cp437) expected += charset.Glyph(static_cast<std::uint8_t>(byte));
        GlyphTextConverter converter(charset);
        EXPECT_EQ(converter.Convert(cp437) + converter.Finish(), expected)
            << charset.Name() << " byte " << odd << " at " << at;
      }
    }
  }
}

// A banner of `letters` blocks of `dotLines` lines of `width` characters, each block ended by
// its empty line.
Bytes Banner(int letters, int dotLines, int width) {
  Bytes block;
  for (int line = 0; line < dotLines; ++line) block += Bytes(width, '#') + "\r\n";
  block += "\r\n";
  Bytes banner;
  for (int letter = 0; letter < letters; ++letter) banner += block;
  return banner;
}

struct ShapeCase {
  const char* name;
  Bytes cp437;
  std::uint64_t widestLine;
  std::uint64_t letterLines;
};

class GlyphTextShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(GlyphTextShape, LettersAreBlocksOfOneHeightEachEndedByAnEmptyLine) {
  GlyphTextConverter converter;
  converter.Convert(GetParam().cp437);
  converter.Finish();
  EXPECT_EQ(converter.Shape().widestLine, GetParam().widestLine);
  EXPECT_EQ(converter.Shape().letterLines, GetParam().letterLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphTextShape,
    testing::Values(ShapeCase{"Scale1", Banner(3, 8, 48), 48, 9},
                    ShapeCase{"Scale2", Banner(2, 16, 60), 60, 17},
                    ShapeCase{"Scale3", Banner(20, 24, 72), 72, 25},
                    ShapeCase{"OneLetter", Banner(1, 24, 72), 72, 25},
                    // A two-byte fill widens the lines with dots; the widest counts.
                    ShapeCase{"WiderLines",
                              Banner(1, 7, 48).substr(0, 7 * 50) + Bytes(96, '#') + "\r\n\r\n", 96,
                              9},
                    // Characters, not bytes: a lone CR in a line is one glyph wide.
                    ShapeCase{"ControlFillWidth", "\r\r\r\n\r\n", 2, 2},
                    ShapeCase{"BlocksOfTwoHeights", Banner(1, 8, 48) + Banner(1, 16, 60), 60, 0},
                    ShapeCase{"NoEmptyLineAtTheEnd", Banner(1, 8, 48) + "#\r\n", 48, 0},
                    ShapeCase{"LastLineUnended", Banner(1, 8, 48) + "#", 48, 0},
                    ShapeCase{"TwoEmptyLines", Banner(1, 8, 48) + "\r\n", 48, 0},
                    ShapeCase{"EmptyLineFirst", "\r\n" + Banner(1, 8, 48), 48, 0},
                    ShapeCase{"PlainText", "hello\r\n", 5, 0}, ShapeCase{"Empty", "", 0, 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A line of more than 2^31 characters, as a sparse file of 2 GiB holds, read in pieces as a file
// is: it is counted whole, and so is the block it is in.
TEST(GlyphTextShape, ALineLongerThanTwoGibibytesIsCountedWhole) {
  GlyphTextConverter converter;
  const Bytes piece(std::size_t{1} << 20, '\0');
  constexpr std::uint64_t kPieces = (std::uint64_t{1} << 11) + 1;
  for (std::uint64_t i = 0; i < kPieces; ++i) converter.Convert(piece);
  converter.Convert("\r\n\r\n");
  converter.Finish();
  EXPECT_EQ(converter.Shape().widestLine, kPieces << 20);
  EXPECT_EQ(converter.Shape().letterLines, 2u);
}

}  // namespace
}  // namespace orivane
