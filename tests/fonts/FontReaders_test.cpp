// The font readers on fonts made here byte by byte: what each glyph and character comes out as,
// and every way a file can lie about itself refused with words, never read past its end.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fonts/FontFile.h"
#include "fonts/Gunzip.h"
#include "fonts/HexFont.h"
#include "fonts/PsfFont.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

// Lowest byte first, whatever the byte order of the machine: 32 becomes 20 00 00 00. The PSF2
// header fields are stored this way.
std::string Word32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// A PSF1 font of 256 glyphs, 8 rows high: glyph g's rows are all the byte g, and with `table`
// glyph g draws the character 0x400 + g.
std::string Psf1(bool table) {
  // Two magic bytes, the mode, in which 0x02 announces a table, and the rows per glyph. With 256
  // glyphs of 8 bytes the font is 4 + 2048 = 2052 bytes long before the table.
  std::string font = {0x36, 0x04, static_cast<char>(table ? 0x02 : 0x00), 0x08};
  for (int glyph = 0; glyph < 256; ++glyph) font += std::string(8, static_cast<char>(glyph));
  if (table) {
    for (int glyph = 0; glyph < 256; ++glyph) {
      // A table entry is the character, low byte first, then FF FF as its end: glyph 0x81 gives 81
      // 04 FF FF. At 4 bytes an entry the table takes 1024 bytes.
      const int character = 0x400 + glyph;
      font +=
          {static_cast<char>(character & 0xFF), static_cast<char>(character >> 8), '\xFF', '\xFF'};
    }
  }
  return font;
}

// A PSF2 font of two glyphs 16 rows by 12 dots (2 bytes a row): glyph 0 draws 'A', glyph 1 the
// Hebrew alef and, in a sequence, nothing more.
std::string Psf2(std::uint32_t glyphBytes = 32, std::uint32_t count = 2) {
  // The parameters change only what the header claims. The data is that of two 32-byte glyphs in
  // any case, so other values make a font that lies about itself.
  std::string font = "\x72\xB5\x4A\x86";
  // After the magic come version, header size, flags (1 for a table), glyph count, bytes per
  // glyph, height and width. That puts the header size at offset 8 and the height at 24, where the
  // refusal cases overwrite them.
  font += Word32(0) + Word32(32) + Word32(1) + Word32(count) + Word32(glyphBytes) + Word32(16) +
          Word32(12);
  // F0 10 sets dots 0 to 3 and dot 11; the low four bits of the second byte are padding beyond the
  // 12 dots.
  for (int row = 0; row < 16; ++row) font += "\xF0\x10";
  // Only the top row of glyph 1 has dots, all twelve of them, so the two glyphs cannot be mistaken
  // for each other.
  for (int row = 0; row < 16; ++row) font += row == 0 ? "\xFF\xF0" : std::string(2, '\0');
  font += "A\xFF";
  // FE starts a sequence, here A with a combining acute accent, and FF ends the glyph's entry. The
  // literal is split because the A would otherwise be read as another hex digit of \xFE.
  font +=
      "\xD7\x90\xFE"
      "A\xCC\x81\xFF";
  return font;
}

TEST(PsfFont, Version1WithATableDrawsTheCharactersItNames) {
  const FontRead read = ReadPsf(Psf1(true));
  ASSERT_TRUE(read.font) << read.problem;
  EXPECT_EQ(read.font->Height(), 8);
  EXPECT_EQ(read.font->Characters(), 256u);
  // Glyph 0x81 has rows of 1000 0001, so the first and last dots are set. The highest bit is the
  // leftmost dot.
  const std::optional<FontGlyph> glyph = read.font->Find(0x400 + 0x81);
  ASSERT_TRUE(glyph);
  EXPECT_EQ(glyph->width, 8);
  for (int row = 0; row < 8; ++row) {
    EXPECT_TRUE(glyph->Dot(0, row));
    EXPECT_FALSE(glyph->Dot(1, row));
    EXPECT_TRUE(glyph->Dot(7, row));
  }
  EXPECT_FALSE(read.font->Find(U'A')) << "only what the table names";
}

// Each row holds the glyph's own number, so rows[0] tells which glyph was found: 0x41 for A, 0xDB
// for the full block, 0x01 for the smiley.
TEST(PsfFont, WithoutATableTheGlyphsAreInCodePage437sOrder) {
  const FontRead read = ReadPsf(Psf1(false));
  ASSERT_TRUE(read.font) << read.problem;
  const std::optional<FontGlyph> a = read.font->Find(U'A');
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rows[0], 'A');
  const std::optional<FontGlyph> block = read.font->Find(U'\u2588');
  ASSERT_TRUE(block);
  EXPECT_EQ(block->rows[0], 0xDB);
  const std::optional<FontGlyph> smiley = read.font->Find(U'\u263A');
  ASSERT_TRUE(smiley);
  EXPECT_EQ(smiley->rows[0], 0x01);
}

TEST(PsfFont, Version2OfAnySizeWithSequencesPassedOver) {
  const FontRead read = ReadPsf(Psf2());
  ASSERT_TRUE(read.font) << read.problem;
  EXPECT_EQ(read.font->Height(), 16);
  EXPECT_EQ(read.font->Characters(), 2u) << "'A' and alef; the sequence A + accent is not one";
  const std::optional<FontGlyph> a = read.font->Find(U'A');
  const std::optional<FontGlyph> alef = read.font->Find(U'\u05D0');
  ASSERT_TRUE(a && alef);
  EXPECT_EQ(a->width, 12);
  // Row 5 is F0 10 in glyph 0 and blank in glyph 1. Had the A inside the sequence been taken for
  // an entry of its own and replaced the first, these dots would be missing.
  EXPECT_TRUE(a->Dot(0, 5) && a->Dot(3, 5) && !a->Dot(4, 5) && a->Dot(11, 5));
  EXPECT_TRUE(alef->Dot(11, 0) && !alef->Dot(11, 1));
}

// `says` is a fragment looked for in the problem text, so the rest of the wording may change.
// `name` becomes part of the test's name, where gtest takes only letters, digits and underscores.
struct Refusal {
  const char* name;
  std::string bytes;
  const char* says;
};

class PsfRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(PsfRefusal, IsSaidInWords) {
  const FontRead read = ReadPsf(GetParam().bytes);
  EXPECT_FALSE(read.font);
  EXPECT_NE(read.problem.find(GetParam().says), std::string::npos) << read.problem;
}

std::string Cut(std::string bytes, std::size_t size) { return bytes.substr(0, size); }

// Each case breaks one thing. The PSF1 table cut by 3 bytes leaves 1 of the last entry's 4. A
// glyph size of 31 contradicts 16 rows of 2 bytes. A count of 2^30 times 32 bytes is 2^35, which
// wraps to 0 in 32 bits, so a size check done that way would let it pass. Nine glyphs would need
// 288 bytes where only 73 follow the header.
INSTANTIATE_TEST_SUITE_P(
    Cases, PsfRefusal,
    testing::Values(
        Refusal{"Psf1HeaderCut", "\x36\x04\x02", "cut short inside its header"},
        Refusal{"Psf1GlyphsCut", Cut(Psf1(false), 1000),
                "cut short: its header says 256 glyphs of 8 rows, 2052 bytes"},
        Refusal{"Psf1NoRows", std::string("\x36\x04\x00\x00", 4) + std::string(64, '\0'),
                "0 rows high"},
        Refusal{"Psf1TablePastTheEnd", Cut(Psf1(true), 4 + 2048 + 256 * 4 - 3),
                "Unicode table that runs past the end"},
        Refusal{"Psf2HeaderCut", Cut(Psf2(), 20), "cut short inside its header"},
        Refusal{"Psf2GlyphSizeLies", Psf2(31), "says a glyph takes 31 bytes"},
        Refusal{"Psf2CountLies", Psf2(32, 1u << 30), "glyphs, not from 1 to 65536"},
        Refusal{"Psf2MoreGlyphsThanBytes", Psf2(32, 9), "cut short"},
        Refusal{"Psf2TablePastTheEnd", Cut(Psf2(), Psf2().size() - 1), "runs past the end"},
        Refusal{"Psf2TableNotUtf8",
                [] {
                  std::string font = Psf2();
                  // Offset 96, after the 32-byte header and two 32-byte glyphs, is the first byte
                  // of the table. C3 opens a two-byte character, and x cannot continue it.
                  font[32 + 64] = '\xC3';
                  font[32 + 65] = 'x';
                  return font;
                }(),
                "not UTF-8 at glyph 0"},
        Refusal{"Psf2HeaderSizeLies",
                [] {
                  std::string font = Psf2();
                  // 2^31 does not fit a signed 32-bit integer; the message must show it as a
                  // positive number.
                  font.replace(8, 4, Word32(1u << 31));
                  return font;
                }(),
                "header is 2147483648 bytes"},
        Refusal{"Psf2Huge",
                [] {
                  std::string font = Psf2();
                  font.replace(24, 4, Word32(4096));
                  return font;
                }(),
                "rows by 12 dots"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(HexFont, NarrowAndWideGlyphs) {
  // The digit count gives the width: 32 digits are 16 rows of 8 dots, 64 are 16 rows of 16. The CR
  // before the second line's end and the empty line after it must be accepted.
  const FontRead read = ReadHex(
      "0041:0000000018242442427E424242420000\n"
      "4E2D:01000100010001003FF8210821082108210821083FF821080100010001000000\r\n\n");
  ASSERT_TRUE(read.font) << read.problem;
  EXPECT_EQ(read.font->Height(), 16);
  const std::optional<FontGlyph> a = read.font->Find(U'A');
  const std::optional<FontGlyph> middle = read.font->Find(U'\u4E2D');
  ASSERT_TRUE(a && middle);
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(middle->width, 16);
  // Row 4 of A is 18, which sets dots 3 and 4. In the wide glyph row 0 is 0100, dot 7 alone, and
  // row 4 is 3FF8, which begins at dot 2.
  EXPECT_TRUE(a->Dot(3, 4) && a->Dot(4, 4) && !a->Dot(2, 4));
  EXPECT_TRUE(middle->Dot(7, 0) && !middle->Dot(8, 0) && middle->Dot(2, 4));
}

TEST(HexFont, ABadLineIsRefusedWithItsNumber) {
  const std::string dots = "0000000018242442427E424242420000";
  // In order: too few dots, a wrong separator, a letter that is no hex digit, a code above 10FFFF,
  // a surrogate, a code of two digits, and an odd number of dot digits.
  for (const std::string& bad :
       {std::string("0042:00"), "0042;" + dots, "00G2:" + dots, "110000:" + dots, "D800:" + dots,
        "42:" + dots, "0042:" + dots + "0"}) {
    // A good line stands first, so the number reported must be 2, and one bad line refuses the
    // whole font.
    const FontRead read = ReadHex(std::string("0041:0000000018242442427E424242420000\n") + bad);
    EXPECT_FALSE(read.font) << bad;
    EXPECT_NE(read.problem.find("line 2 "), std::string::npos) << bad << ": " << read.problem;
  }
  EXPECT_FALSE(ReadHex("\n\n").font) << "no glyph at all";
}

std::string Gzipped(const std::string& bytes) {
  // compressBound allows for zlib's own wrapper; the 64 bytes more leave room for the larger gzip
  // one, so a single deflate call can finish.
  uLongf size = compressBound(bytes.size()) + 64;
  std::string packed(size, '\0');
  z_stream stream{};
  // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer.
  deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  // next_in is not a pointer to const unless zlib is told so; deflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

TEST(Gunzip, UnpacksAndRefusesWhatIsCutDamagedOrTooLarge) {
  const std::string font = Psf1(true);
  const std::string packed = Gzipped(font);
  EXPECT_EQ(Gunzip(packed, 1 << 20).bytes, font);
  EXPECT_NE(Gunzip(packed.substr(0, packed.size() / 2), 1 << 20).problem.find("cut short"),
            std::string::npos);
  std::string damaged = packed;
  // The gzip header written here is 10 bytes long, so bytes 12 and 13 lie in the compressed data.
  // Which check notices the damage depends on that data, so the test asks only for some problem.
  damaged[12] = static_cast<char>(damaged[12] ^ 0x55);
  damaged[13] = static_cast<char>(damaged[13] ^ 0x55);
  EXPECT_FALSE(Gunzip(damaged, 1 << 20).problem.empty());
  // A bomb: 64 MiB of zeros in a few KiB, stopped at the limit.
  const std::string bomb = Gzipped(std::string(64u << 20, '\0'));
  // Makes sure that the input really is small, so that the refusal comes from the unpacked size.
  EXPECT_LT(bomb.size(), 100000u);
  const Unpacked unpacked = Gunzip(bomb, 8u << 20);
  EXPECT_NE(unpacked.problem.find("unpacks to more than 8 MiB"), std::string::npos)
      << unpacked.problem;
  // The output may pass the limit by at most 65536 bytes, far short of the whole 64 MiB.
  EXPECT_LE(unpacked.bytes.size(), (8u << 20) + 65536);
}

TEST(FontFile, ReadsPackedOrNotAndRefusesWhatIsNoFont) {
  support::TemporaryDirectory dir;
  // Returns the full path, so a file can be written and read in one expression. Binary mode keeps
  // the bytes as given.
  const auto write = [&dir](const std::string& name, const std::string& bytes) {
    const std::string path = dir / name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  };
  const FontRead packed = ReadFontFile(write("a.psf.gz", Gzipped(Psf2())));
  ASSERT_TRUE(packed.font) << packed.problem;
  EXPECT_EQ(packed.font->Height(), 16);
  const FontRead hex = ReadFontFile(write("a.hex", "0041:0000000018242442427E424242420000\n"));
  ASSERT_TRUE(hex.font) << hex.problem;
  const FontRead neither = ReadFontFile(write("a.txt", "hello, world"));
  EXPECT_NE(neither.problem.find("is neither a PSF font nor a .hex font"), std::string::npos);
  // The directory's own path can be opened for reading on Linux, so it has to be refused by its
  // type.
  EXPECT_NE(ReadFontFile(dir.Path().string()).problem.find("not a regular file"),
            std::string::npos);
  EXPECT_NE(ReadFontFile(dir / "none.psf").problem.find("No such file"), std::string::npos);
  // One byte over the limit. The content is no font either, yet the size must be what the problem
  // names.
  const FontRead large = ReadFontFile(write("large.psf", std::string((8u << 20) + 1, '6')));
  EXPECT_NE(large.problem.find("larger than 8 MiB"), std::string::npos) << large.problem;
}

}  // namespace
}  // namespace orivane
