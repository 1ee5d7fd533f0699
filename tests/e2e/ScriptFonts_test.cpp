// Banners in any script, as a user makes them: letters our font lacks drawn from the system's
// console fonts, --font with GNU Unifont and with font files made here, every refusal, every
// format. Each letter is checked against the font's own bitmap, read here independently: the
// font unpacked by gzip(1), its PSF or .hex form parsed by the few lines below.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/PictureFiles.h"
#include "e2e/ScriptProcess.h"
#include "support/Files.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::ReadFile;
using support::RunScriptProcess;
using support::ScriptEnd;
using support::TemporaryDirectory;
using support::WriteFile;

const std::string kConsoleFonts = "/usr/share/consolefonts";
const std::string kUnifont = "/usr/share/unifont/unifont.hex";

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A glyph as rows of dots, '#' or '.', top row first.
using Dots = std::vector<std::string>;

std::string Gunzipped(const std::string& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      ::popen(("gzip -dc '" + path + "'").c_str(), "r"), &::pclose);
  std::string bytes;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
    bytes.append(buffer, got);
  }
  return bytes;
}

// The glyph of `character` in a PSF1 font with a Unicode table.
std::optional<Dots> Psf1Glyph(const std::string& font, char32_t character) {
  const auto byte = [&font](std::size_t at) { return static_cast<unsigned char>(font.at(at)); };
  const std::size_t rows = byte(3);
  const std::size_t count = (byte(2) & 1) ? 512 : 256;
  std::size_t at = 4 + count * rows;
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool sequence = false;
    for (unsigned value; (value = byte(at) | byte(at + 1) << 8) != 0xFFFF; at += 2) {
      sequence = sequence || value == 0xFFFE;
      if (!sequence && value == character) {
        Dots dots;
        for (std::size_t row = 0; row < rows; ++row) {
          std::string line;
          for (int bit = 7; bit >= 0; --bit)
            line += (byte(4 + glyph * rows + row) >> bit) & 1 ? '#' : '.';
          dots.push_back(line);
        }
        return dots;
      }
    }
    at += 2;
  }
  return std::nullopt;
}

// The glyph of `character` in a .hex font.
std::optional<Dots> HexGlyph(const std::string& font, char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "\n%04X:", static_cast<unsigned>(character));
  const std::size_t at = font.find(code);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t start = at + std::char_traits<char>::length(code);
  const std::string hex = font.substr(start, font.find('\n', start) - start);
  const std::size_t perRow = hex.size() / 16;
  Dots dots;
  for (std::size_t row = 0; row < 16; ++row) {
    const unsigned long value = std::stoul(hex.substr(row * perRow, perRow), nullptr, 16);
    std::string line;
    for (int bit = static_cast<int>(perRow * 4) - 1; bit >= 0; --bit)
      line += (value >> bit) & 1 ? '#' : '.';
    dots.push_back(line);
  }
  return dots;
}

// What a text banner of one letter with fill '#' is at `scale`: column by column, bottom row
// first, each dot three blanks or '#'s a scale, the letter centred on 72 columns.
std::string Expected(const Dots& dots, int scale) {
  const int rows = static_cast<int>(dots.size());
  const int width = static_cast<int>(dots[0].size());
  const int letter = 3 * scale * rows;
  const std::string margin(letter >= 72 ? 0 : (72 - letter) / 2, ' ');
  std::string banner;
  for (int column = 0; column < width; ++column) {
    std::string line = margin;
    for (int row = rows - 1; row >= 0; --row) {
      line +=
          std::string(3 * static_cast<std::size_t>(scale), dots[row][column] == '#' ? '#' : ' ');
    }
    for (int copy = 0; copy < scale; ++copy) banner += line + "\n";
  }
  return banner + "\n";
}

ScriptEnd Orivane(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  return RunScriptProcess({.args = args, .env = env});
}

struct FromConsoleFont {
  const char* name;
  const char* letter;  // UTF-8
  char32_t character;
  const char* font;  // the first in the fixed order that has it
};

class ScriptFallbackFont : public testing::TestWithParam<FromConsoleFont> {};

TEST_P(ScriptFallbackFont, TheLetterIsTheFirstConsoleFontsGlyph) {
  const FromConsoleFont& c = GetParam();
  const std::string path = kConsoleFonts + "/" + c.font + ".psf.gz";
  if (!Exists(path)) GTEST_SKIP() << "console-setup-linux is not installed";
  const std::optional<Dots> glyph = Psf1Glyph(Gunzipped(path), c.character);
  ASSERT_TRUE(glyph) << c.font << " lacks it";
  for (const int scale : {1, 3}) {
    const ScriptEnd end = Orivane({"-f", "#", "-s", std::to_string(scale), c.letter});
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_EQ(end.out, Expected(*glyph, scale)) << c.name << " at scale " << scale;
  }
  // Among our own letters, at our own width.
  const ScriptEnd among = Orivane({"-f", "#", std::string("A") + c.letter + "A"});
  const ScriptEnd a = Orivane({"-f", "#", "A"});
  EXPECT_EQ(among.out, a.out + Expected(*glyph, 1) + a.out);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, ScriptFallbackFont,
    testing::Values(FromConsoleFont{"Cyrillic", "\xD0\x96", U'\u0416', "Uni2-VGA8"},
                    FromConsoleFont{"Greek", "\xCE\xBB", U'\u03BB', "Uni2-VGA8"},
                    FromConsoleFont{"Hebrew", "\xD7\x90", U'\u05D0', "Uni1-VGA8"},
                    FromConsoleFont{"Arabic", "\xD8\xA7", U'\u0627', "Uni1-VGA8"},
                    FromConsoleFont{"Latin2", "\xC5\x82", U'\u0142', "Uni2-VGA8"},
                    FromConsoleFont{"Euro", "\xE2\x82\xAC", U'\u20AC', "Uni2-VGA8"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ScriptFonts, ADecomposedLetterIsTakenComposed) {
  const ScriptEnd decomposed = Orivane({"-f", "#", "e\xCC\x81"});
  const ScriptEnd composed = Orivane({"-f", "#", "\xC3\xA9"});
  EXPECT_EQ(decomposed.status, 0) << decomposed.err;
  EXPECT_EQ(decomposed.out, composed.out) << "e and the combining acute are our font's e-acute";
  // The limit counts letters after composing: 32767 of them, each typed as two characters.
  std::string many;
  for (int i = 0; i < 32767; ++i) many += "e\xCC\x81";
  EXPECT_EQ(Orivane({"--format=ban", "-f", "#", many}).status, 0);
  EXPECT_EQ(Orivane({"--format=ban", "-f", "#", many + "e"}).status, 1);
}

TEST(ScriptFonts, UnifontDrawsChineseAndJapaneseFortyEightWide) {
  if (!Exists(kUnifont)) GTEST_SKIP() << "unifont is not installed";
  const std::string hex = ReadFile(kUnifont);
  const ScriptEnd end = Orivane({"--font=unifont", "-f", "#", "\xE4\xB8\xAD\xE3\x81\x82"});
  ASSERT_EQ(end.status, 0) << end.err;
  const std::optional<Dots> middle = HexGlyph(hex, U'\u4E2D');
  const std::optional<Dots> a = HexGlyph(hex, U'\u3042');
  ASSERT_TRUE(middle && a);
  EXPECT_EQ(end.out, Expected(*middle, 1) + Expected(*a, 1));
  // 16 rows of 3 characters: 48 wide after a margin of 12; 16 columns: 16 lines.
  EXPECT_EQ(end.out.find('\n'), 60u);
  EXPECT_EQ(std::count(end.out.begin(), end.out.end(), '\n'), 2 * 17);
  // As entered, a letter two columns wide is built from the full block, a narrow one from itself.
  const ScriptEnd asEntered = Orivane({"--font=unifont", "\xE4\xB8\xAD\xD0\x96"});
  ASSERT_EQ(asEntered.status, 0) << asEntered.err;
  EXPECT_NE(asEntered.out.find("\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"), std::string::npos);
  EXPECT_NE(asEntered.out.find("\xD0\x96\xD0\x96\xD0\x96"), std::string::npos);
  EXPECT_EQ(asEntered.out.find("\xE4\xB8\xAD"), std::string::npos);
  // A combining accent no letter composes with is a letter of its own, of no width: the block.
  const ScriptEnd accent = Orivane({"--font=unifont", "\xCC\x83"});
  ASSERT_EQ(accent.status, 0) << accent.err;
  EXPECT_EQ(accent.out.find("\xCC\x83"), std::string::npos);
  EXPECT_NE(accent.out.find("\xE2\x96\x88"), std::string::npos);
}

// Fonts made here: a PSF1 font with a Unicode table, the same without one (code page 437's
// order), a PSF2 font 16 rows by 12 dots, packed by gzip(1), and a .hex font.
class ScriptFontFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string psf1 = {0x36, 0x04, 0x02, 0x08};
    std::string plain = {0x36, 0x04, 0x00, 0x08};
    for (int glyph = 0; glyph < 256; ++glyph) {
      for (int row = 0; row < 8; ++row) {
        const char bits = static_cast<char>(glyph == 'A' ? (0x80 >> row) : (glyph == 1 ? 0x81 : 0));
        psf1 += bits;
        plain += bits;
      }
    }
    for (int glyph = 0; glyph < 256; ++glyph) {
      // Glyph 'A' draws the Cyrillic Zhe, glyph 1 the letter A.
      if (glyph == 'A') psf1 += "\x16\x04";
      if (glyph == 1) psf1 += "A";
      if (glyph == 1) psf1 += std::string(1, '\0');
      psf1 += "\xFF\xFF";
    }
    WriteFile(dir_ / "one.psf", psf1);
    WriteFile(dir_ / "plain.psf", plain);
    std::string psf2 = "\x72\xB5\x4A\x86";
    for (const unsigned value : {0u, 32u, 1u, 1u, 32u, 16u, 12u}) {
      for (int i = 0; i < 4; ++i) psf2 += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    for (int row = 0; row < 16; ++row)
      psf2 += row % 2 == 0 ? std::string("\xF0\x10") : std::string("\x0F\x00", 2);
    psf2 += "\xD7\x90\xFF";
    WriteFile(dir_ / "two.psf", psf2);
    ASSERT_EQ(std::system(("gzip -9 '" + dir_ / "two.psf" + "'").c_str()), 0);
    WriteFile(dir_ / "a.hex", "0041:0000000018242442427E424242420000\n");
  }
  TemporaryDirectory dir_;
};

TEST_F(ScriptFontFiles, EachFontDrawsEveryLetter) {
  const Dots diagonal = {"#.......", ".#......", "..#.....", "...#....",
                         "....#...", ".....#..", "......#.", ".......#"};
  const Dots sides = {"#......#", "#......#", "#......#", "#......#",
                      "#......#", "#......#", "#......#", "#......#"};
  const ScriptEnd one = Orivane({"--font=" + dir_ / "one.psf", "-f", "#",
                                 "\xD0\x96"
                                 "A"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, Expected(diagonal, 1) + Expected(sides, 1)) << "A too from the font";
  const ScriptEnd plain = Orivane({"--font=" + dir_ / "plain.psf", "-f", "#", "A\xE2\x98\xBA"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, Expected(diagonal, 1) + Expected(sides, 1)) << "code page 437's order";
  Dots twelve;
  for (int row = 0; row < 16; ++row)
    twelve.push_back(row % 2 == 0 ? "####.......#" : "....####....");
  const ScriptEnd two =
      Orivane({"--font=" + dir_ / "two.psf.gz", "-f", "#", "-s", "2", "\xD7\x90"});
  EXPECT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(two.out, Expected(twelve, 2)) << "96 wide, 24 lines";
  const ScriptEnd hex = Orivane({"--font=" + dir_ / "a.hex", "-f", "#", "A"});
  EXPECT_EQ(hex.status, 0) << hex.err;
  EXPECT_EQ(hex.out, Expected(*HexGlyph("\n" + ReadFile(dir_ / "a.hex"), U'A'), 1));
}

struct FontRefusal {
  const char* name;
  std::vector<std::string> args;  // FONTS stands for the folder of fonts made here
  int status;
  const char* says;
};

class ScriptFontRefusal : public testing::TestWithParam<FontRefusal> {};

TEST_P(ScriptFontRefusal, IsSaidAndNothingIsWritten) {
  TemporaryDirectory dir;
  std::string psf1 = {0x36, 0x04, 0x02, 0x08};
  psf1 += std::string(2048, '\x18');
  WriteFile(dir / "cut.psf", psf1.substr(0, 1000));
  WriteFile(dir / "table.psf", psf1 + "\x41\x00");
  std::string lying = "\x72\xB5\x4A\x86";
  for (const unsigned value : {0u, 32u, 0u, 65536u, 16u, 16u, 8u}) {
    for (int i = 0; i < 4; ++i) lying += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  WriteFile(dir / "lying.psf", lying + std::string(100, '\0'));
  WriteFile(dir / "bad.hex", "0041:0000000018242442427E424242420000\n0042:0018\n");
  WriteFile(dir / "good.hex", "0041:0000000018242442427E424242420000\n");
  ASSERT_EQ(
      std::system(("head -c 40000000 /dev/zero | gzip -c > '" + dir / "bomb.psf.gz" + "'").c_str()),
      0);
  ASSERT_EQ(::mkfifo((dir / "fifo.psf").c_str(), 0600), 0);
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (const std::size_t at = arg.find("FONTS"); at != std::string::npos)
      arg.replace(at, 5, dir.Path().string());
  }
  args.insert(args.end(), {"-o", dir / "out.txt"});
  const ScriptEnd end = Orivane(args, {"ORIVANE_CONSOLE_FONTS=" + kConsoleFonts});
  EXPECT_EQ(end.status, GetParam().status) << end.err;
  EXPECT_NE(end.err.find(GetParam().says), std::string::npos) << end.err;
  EXPECT_FALSE(Exists(dir / "out.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFontRefusal,
    testing::Values(
        FontRefusal{"CutShort", {"--font=FONTS/cut.psf", "x"}, 1, "cut.psf' is cut short"},
        FontRefusal{"TablePastTheEnd", {"--font=FONTS/table.psf", "x"}, 1, "runs past the end"},
        FontRefusal{"LyingHeader",
                    {"--font=FONTS/lying.psf", "x"},
                    1,
                    "cut short: its header says 65536 glyphs"},
        FontRefusal{"BadHexLine", {"--font=FONTS/bad.hex", "x"}, 1, "line 2 that is not CODE:DOTS"},
        FontRefusal{"GzipBomb", {"--font=FONTS/bomb.psf.gz", "x"}, 1, "unpacks to more than 8 MiB"},
        FontRefusal{"Fifo", {"--font=FONTS/fifo.psf", "x"}, 1, "not a regular file"},
        FontRefusal{"Folder", {"--font=FONTS", "x"}, 1, "not a regular file"},
        FontRefusal{
            "NoSuchName", {"--font=Klingon-VGA8", "x"}, 1, "there is no font 'Klingon-VGA8'"},
        FontRefusal{"NotInTheFont",
                    {"--font=FONTS/good.hex", "Ax"},
                    1,
                    "character 2 of the text, U+0078 'x', is not in the font"},
        FontRefusal{
            "NoFontHasIt",
            {"a\xF0\x9F\x98\x80"},
            1,
            "character 2 of the text, U+1F600 '\xF0\x9F\x98\x80', has no form in code page 437"},
        FontRefusal{
            "BanAsEntered", {"--format=ban", "\xD0\x96"}, 2, "give a fill character with -f"},
        FontRefusal{"EmptyFont", {"--font=", "x"}, 2, "the font is empty"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ScriptFonts, WithoutConsoleFontsTheRefusalSaysWhatToInstall) {
  TemporaryDirectory empty;
  const ScriptEnd end = Orivane(
      {"\xD0\x96"}, {"ORIVANE_CONSOLE_FONTS=" + empty.Path().string(), "ORIVANE_UNIFONT=/none"});
  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.err.find("console-setup-linux"), std::string::npos) << end.err;
  if (!Exists(kUnifont)) return;
  const ScriptEnd unifont = Orivane({"\xE4\xB8\xAD"});
  EXPECT_EQ(unifont.status, 1);
  EXPECT_NE(unifont.err.find("--font=unifont draws it"), std::string::npos) << unifont.err;
  const ScriptEnd missing = Orivane({"--font=unifont", "\xF0\x9F\x98\x80"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("is not in the font 'unifont'"), std::string::npos) << missing.err;
  const ScriptEnd ban = Orivane({"--font=unifont", "--format=ban", "-f", "#", "x"});
  EXPECT_EQ(ban.status, 2);
  EXPECT_NE(ban.err.find("16 rows high"), std::string::npos) << ban.err;
}

// Every format takes the letters: the banner file with a fill character (the same lines as the
// text), and each picture, of an 8x8 console font's letters and of Unifont's.
TEST(ScriptFonts, EveryFormat) {
  if (!Exists(kConsoleFonts + "/Uni2-VGA8.psf.gz")) GTEST_SKIP() << "no console fonts";
  TemporaryDirectory dir;
  const std::string text = "\xD0\xA1 \xD0\xB4\xD0\xBD\xD1\x91\xD0\xBC";
  const ScriptEnd ban = Orivane({"--format=ban", "-f", "#", "-s", "2", text});
  const ScriptEnd asText = Orivane({"-f", "#", "-s", "2", text});
  ASSERT_EQ(ban.status, 0) << ban.err;
  std::string crlf;
  for (const char c : asText.out) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ban.out, crlf);
  const std::map<std::string, std::string> magic = {
      {"pdf", "%PDF-"}, {"svg", "<?xml"}, {"png", "\x89PNG"}};
  for (const auto& [format, starts] : magic) {
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{text},
          std::vector<std::string>{"--font=unifont", "--fit", "-f", "\xE2\x96\x88",
                                   "\xE4\xB8\xAD"}}) {
      if (extra.size() > 1 && !Exists(kUnifont)) continue;
      std::vector<std::string> args = {"-o", dir / ("x." + format)};
      args.insert(args.end(), extra.begin(), extra.end());
      const ScriptEnd end = Orivane(args);
      EXPECT_EQ(end.status, 0) << format << ": " << end.err;
      EXPECT_TRUE(ReadFile(dir / ("x." + format)).starts_with(starts)) << format;
    }
  }
}

// A picture of letters built from themselves draws each cell with the letter's own glyph, from the
// font that drew the letter, as our own letters are drawn: far less ink than cells of the full
// block, whose picture it would otherwise be.
TEST(ScriptFonts, APictureBuildsEachLetterFromItsOwnGlyph) {
  if (!Exists(kConsoleFonts + "/Uni2-VGA8.psf.gz")) GTEST_SKIP() << "no console fonts";
  if (!support::HasTool(support::kPngToPnm)) GTEST_SKIP() << "no pngtopnm";
  TemporaryDirectory dir;
  const auto ink = [&dir](const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--dpi=300", "--no-solid", "-o", dir / "x.png"};
    all.insert(all.end(), args.begin(), args.end());
    const ScriptEnd end = Orivane(all);
    EXPECT_EQ(end.status, 0) << end.err;
    const support::ReadPicture read =
        support::RenderPicture(support::PictureReader::kNetpbm, dir / "x.png", 300, dir.Path());
    EXPECT_EQ(read.problem, "");
    std::size_t dots = 0;
    for (const support::GreyPage& picture : read.pages) dots += picture.InkedPixels();
    return dots;
  };
  const std::size_t blocks = ink({"-f", "\xE2\x96\x88", "\xD0\x96"});
  const std::size_t own = ink({"\xD0\x96"});
  ASSERT_GT(blocks, 0u);
  EXPECT_GT(own, blocks / 5);
  EXPECT_LT(own, blocks * 3 / 4) << "cells of the full block, not of the letter";
}

// zlib and libunistring are loaded only for what needs them: an ASCII text loads neither, one
// beyond ASCII that our font draws only libunistring (its composed form), a letter from a
// packed console font zlib too. The dynamic loader says what it loads (LD_DEBUG=files).
TEST(ScriptFonts, LibrariesAreLoadedOnlyForTheTextsThatNeedThem) {
  if (!Exists(kConsoleFonts + "/Uni2-VGA8.psf.gz")) GTEST_SKIP() << "no console fonts";
  const struct {
    const char* text;
    bool unistring;
    bool zlib;
  } cases[] = {{"Hi", false, false}, {"caf\xC3\xA9", true, false}, {"\xD0\x96", true, true}};
  for (const auto& c : cases) {
    const ScriptEnd end = Orivane({"-f", "#", c.text}, {"LD_DEBUG=files"});
    EXPECT_EQ(end.status, 0) << end.err;
    ASSERT_NE(end.err.find("libc.so.6"), std::string::npos) << end.err;
    EXPECT_EQ(end.err.find("libunistring") != std::string::npos, c.unistring) << c.text;
    EXPECT_EQ(end.err.find("libz.so") != std::string::npos, c.zlib) << c.text;
  }
}

TEST(ScriptFonts, ListFontsSaysHeightCharactersAndPlace) {
  if (!Exists(kConsoleFonts + "/Uni2-VGA8.psf.gz")) GTEST_SKIP() << "no console fonts";
  const ScriptEnd end = Orivane({"--list-fonts"});
  EXPECT_EQ(end.status, 0) << end.err;
  const std::size_t at = end.out.find("\nUni2-VGA8 ");
  ASSERT_NE(at, std::string::npos) << end.out;
  const std::string line = end.out.substr(at + 1, end.out.find('\n', at + 1) - at - 1);
  EXPECT_NE(line.find(" 8 rows "), std::string::npos) << line;
  EXPECT_NE(line.find(" 772 characters "), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with(kConsoleFonts + "/Uni2-VGA8.psf.gz")) << line;
  if (Exists(kUnifont)) {
    EXPECT_TRUE(end.out.starts_with("unifont ")) << end.out.substr(0, 200);
  }
}

}  // namespace
}  // namespace orivane
