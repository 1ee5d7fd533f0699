// Every picture format, paper, scale, zoom, way of drawing, fill and source of a banner, over a
// fixed table in which every two values meet in at least one row: each picture is rendered by the
// readers people use (poppler, MuPDF and Ghostscript for a PDF, librsvg for an SVG, netpbm for a
// PNG) at a resolution where a dot is several pixels, and checked dot by dot against the banner
// file's bytes: every dot with ink at least half inked, every empty one at most 5%, and nothing
// but page numbers and marks outside the letters. A crash, wrong ink, a blank page or a black
// one fails its row.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "e2e/ExpectedPicture.h"
#include "e2e/InteractiveBanner.h"
#include "e2e/PageCheck.h"
#include "e2e/ScriptProcess.h"
#include "support/Files.h"
#include "support/PictureReaders.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::PictureReader;
using support::TemporaryDirectory;

enum class Format { kPdf, kSvg, kPng };
enum class Fill { kAsEntered, kHash, kBlock, kTwoByte };
// The banner as a text given to the scripting mode; as the file the interactive run writes, drawn
// with --from; as a file made by hand that no run writes, whose letters mix their bytes.
enum class Source { kText, kInteractive, kForeign };

constexpr bool kFit = true;
constexpr bool kNatural = false;
constexpr bool kSolid = true;
constexpr bool kGlyphs = false;

struct Row {
  Format format;
  const char* paper;
  int scale;  // for a banner file, the scale it is written at
  bool fit;
  bool solid;
  Fill fill;  // for a banner file, the fill it is written with
  Source source;
};

// The sheets of the table, in points, as --paper names them; the default paper (PAPERSIZE) is
// letter, so a strip of no width given is 8.5 inches wide.
struct Sheet {
  const char* name;
  double width;
  double length;  // 0: a strip
};
constexpr std::array<Sheet, 8> kSheets{{{"a4", 595, 842},
                                        {"letter", 612, 792},
                                        {"a5", 420, 595},
                                        {"a6", 297, 420},
                                        {"legal", 612, 1008},
                                        {"strip", 612, 0},
                                        {"strip:2in", 144, 0},
                                        {"4x6", 288, 432}}};

// Made once by a greedy pairwise search, begun from three rows that must be there (a plain PDF, a
// PDF of smaller letters from a foreign file, one of larger letters with a two-byte fill), and
// kept as it is: 32 rows, the fewest that can hold the 8 x 4 pairs of paper and fill. The
// scripting mode takes one character as its fill, so a text never meets a two-byte fill (a
// function key at the interactive run's fill prompt); every other pair meets. The search left out
// rows whose dots need more than 1200 dots an inch (the most a PNG may have) or a page of more
// than kMostPixels to be kPixelsPerUnit pixels.
const std::vector<Row> kRows{
    {Format::kPdf, "a4", 1, kNatural, kGlyphs, Fill::kAsEntered, Source::kText},
    {Format::kPdf, "a5", 3, kNatural, kGlyphs, Fill::kHash, Source::kForeign},
    {Format::kPdf, "4x6", 1, kFit, kGlyphs, Fill::kTwoByte, Source::kInteractive},
    {Format::kPng, "legal", 2, kNatural, kSolid, Fill::kBlock, Source::kInteractive},
    {Format::kSvg, "strip", 3, kFit, kSolid, Fill::kBlock, Source::kText},
    {Format::kPng, "letter", 1, kFit, kSolid, Fill::kHash, Source::kForeign},
    {Format::kSvg, "a6", 2, kFit, kGlyphs, Fill::kAsEntered, Source::kForeign},
    {Format::kSvg, "strip:2in", 3, kNatural, kSolid, Fill::kTwoByte, Source::kInteractive},
    {Format::kPng, "4x6", 3, kNatural, kSolid, Fill::kAsEntered, Source::kText},
    {Format::kPdf, "a6", 2, kNatural, kSolid, Fill::kHash, Source::kText},
    {Format::kPng, "strip", 2, kNatural, kGlyphs, Fill::kTwoByte, Source::kForeign},
    {Format::kPdf, "strip:2in", 1, kFit, kGlyphs, Fill::kBlock, Source::kForeign},
    {Format::kSvg, "a4", 3, kFit, kSolid, Fill::kHash, Source::kInteractive},
    {Format::kSvg, "a5", 1, kFit, kSolid, Fill::kAsEntered, Source::kInteractive},
    {Format::kPdf, "legal", 3, kFit, kGlyphs, Fill::kAsEntered, Source::kForeign},
    {Format::kSvg, "letter", 3, kNatural, kGlyphs, Fill::kBlock, Source::kInteractive},
    {Format::kPdf, "letter", 2, kNatural, kGlyphs, Fill::kAsEntered, Source::kText},
    {Format::kSvg, "4x6", 2, kFit, kSolid, Fill::kHash, Source::kForeign},
    {Format::kPdf, "strip", 1, kNatural, kSolid, Fill::kHash, Source::kInteractive},
    {Format::kSvg, "legal", 1, kFit, kSolid, Fill::kHash, Source::kText},
    {Format::kPng, "a6", 3, kFit, kSolid, Fill::kBlock, Source::kInteractive},
    {Format::kPng, "a5", 2, kNatural, kSolid, Fill::kBlock, Source::kText},
    {Format::kPng, "strip:2in", 2, kFit, kSolid, Fill::kHash, Source::kText},
    {Format::kPng, "a4", 2, kFit, kSolid, Fill::kTwoByte, Source::kForeign},
    {Format::kPdf, "a6", 1, kFit, kSolid, Fill::kTwoByte, Source::kForeign},
    {Format::kSvg, "letter", 1, kFit, kSolid, Fill::kTwoByte, Source::kInteractive},
    {Format::kSvg, "a4", 1, kFit, kGlyphs, Fill::kBlock, Source::kInteractive},
    {Format::kSvg, "a5", 2, kNatural, kSolid, Fill::kTwoByte, Source::kForeign},
    {Format::kPdf, "strip", 2, kFit, kGlyphs, Fill::kAsEntered, Source::kText},
    {Format::kPng, "4x6", 3, kNatural, kGlyphs, Fill::kBlock, Source::kForeign},
    {Format::kSvg, "strip:2in", 2, kFit, kSolid, Fill::kAsEntered, Source::kText},
    {Format::kPdf, "legal", 1, kNatural, kGlyphs, Fill::kTwoByte, Source::kForeign},
};

int SheetIndex(const Row& row) {
  for (std::size_t i = 0; i < kSheets.size(); ++i) {
    if (std::string_view(kSheets[i].name) == row.paper) return static_cast<int>(i);
  }
  return -1;
}

// A row as the value of each of its seven factors, and how many values each factor has.
constexpr std::array<int, 7> kLevels{3, 8, 3, 2, 2, 4, 3};
constexpr std::array<const char*, 7> kFactors{"format", "paper", "scale", "fit",
                                              "solid",  "fill",  "source"};
constexpr int kFillFactor = 5;
constexpr int kSourceFactor = 6;
std::array<int, 7> Levels(const Row& row) {
  return {static_cast<int>(row.format),
          SheetIndex(row),
          row.scale - 1,
          row.fit ? 1 : 0,
          row.solid ? 1 : 0,
          static_cast<int>(row.fill),
          static_cast<int>(row.source)};
}

bool PairCanMeet(int factorA, int valueA, int factorB, int valueB) {
  const auto is = [&](int factor, int value) {
    return (factorA == factor && valueA == value) || (factorB == factor && valueB == value);
  };
  return !(is(kSourceFactor, static_cast<int>(Source::kText)) &&
           is(kFillFactor, static_cast<int>(Fill::kTwoByte)));
}

TEST(PictureMatrixTable, EveryTwoValuesMeetInSomeRow) {
  std::set<std::tuple<int, int, int, int>> met;
  for (const Row& row : kRows) {
    const std::array<int, 7> levels = Levels(row);
    for (std::size_t a = 0; a < levels.size(); ++a) {
      ASSERT_GE(levels[a], 0) << row.paper;
      ASSERT_LT(levels[a], kLevels[a]);
      for (std::size_t b = a + 1; b < levels.size(); ++b) {
        met.insert({static_cast<int>(a), levels[a], static_cast<int>(b), levels[b]});
      }
    }
    EXPECT_TRUE(PairCanMeet(kFillFactor, levels[kFillFactor], kSourceFactor, levels[kSourceFactor]))
        << "a text with a two-byte fill";
  }
  for (int a = 0; a < 7; ++a) {
    for (int b = a + 1; b < 7; ++b) {
      for (int va = 0; va < kLevels[a]; ++va) {
        for (int vb = 0; vb < kLevels[b]; ++vb) {
          if (!PairCanMeet(a, va, b, vb)) continue;
          EXPECT_TRUE(met.count({a, va, b, vb}) == 1)
              << kFactors[static_cast<std::size_t>(a)] << " " << va << " never meets "
              << kFactors[static_cast<std::size_t>(b)] << " " << vb << " (values counted from 0)";
        }
      }
    }
  }
}

// Three letters: H with its crossbar and serifs, an e with an acute accent (above 127 in code
// page 437), an 8 with its holes.
constexpr char kText[] = "H\xC3\xA9\x38";   // as typed, UTF-8
constexpr char kTextBytes[] = "H\x82\x38";  // in code page 437
// The bytes a hand-made file's second letter mixes in its cells: letters, a full block, a byte
// above 127.
constexpr char kMixedBytes[] = "Ab\xDB\x82";

std::optional<std::string> FillPattern(Fill fill) {
  switch (fill) {
    case Fill::kAsEntered:
      return std::nullopt;
    case Fill::kHash:
      return "#";
    case Fill::kBlock:
      return "\xDB";
    case Fill::kTwoByte:
      return std::string("\0;", 2);  // F1: 0, then its scan code 59
  }
  return std::nullopt;
}

// What is typed at the interactive run's fill prompt (nullptr: ENTER), UTF-8, in xterm's keys.
const char* TypedFill(Fill fill) {
  switch (fill) {
    case Fill::kAsEntered:
      return nullptr;
    case Fill::kHash:
      return "#";
    case Fill::kBlock:
      return "\xE2\x96\x88";
    case Fill::kTwoByte:
      return "\x1bOP";
  }
  return nullptr;
}

// The -f a text is given for the fill (none: as entered).
std::vector<std::string> FillOption(Fill fill) {
  switch (fill) {
    case Fill::kAsEntered:
      return {};
    case Fill::kHash:
      return {"-f", "#"};
    case Fill::kBlock:
      return {"-f", "\xE2\x96\x88"};
    case Fill::kTwoByte:
      break;
  }
  ADD_FAILURE() << "the scripting mode takes no two-byte fill";
  return {};
}

// A banner file no run writes: the banner's lines with every byte of ink of its second letter
// one of several, in turn.
std::vector<std::string> MixSecondLetter(std::vector<std::string> lines, int scale) {
  const std::size_t margin = static_cast<std::size_t>(3 - scale) * 12;
  const std::vector<expected::Letter> letters = expected::Letters(lines);
  if (letters.size() < 2) return lines;
  std::size_t turn = 0;
  for (std::size_t i = letters[1].first; i < letters[1].first + letters[1].count; ++i) {
    for (std::size_t at = margin; at < lines[i].size(); ++at) {
      if (lines[i][at] != ' ') lines[i][at] = kMixedBytes[turn++ % (sizeof kMixedBytes - 1)];
    }
  }
  return lines;
}

const char* Extension(Format format) {
  switch (format) {
    case Format::kPdf:
      return "pdf";
    case Format::kSvg:
      return "svg";
    case Format::kPng:
      return "png";
  }
  return "";
}

std::vector<PictureReader> ReadersOf(Format format) {
  switch (format) {
    case Format::kPdf:
      return {PictureReader::kPoppler, PictureReader::kMupdf, PictureReader::kGhostscript};
    case Format::kSvg:
      return {PictureReader::kRsvg};
    case Format::kPng:
      return {PictureReader::kNetpbm};
  }
  return {};
}

// The pixels a dot is across, at the least, and the most a page may have at that.
constexpr double kPixelsPerUnit = 6;
constexpr double kMostPixels = 30e6;

// One reader's pages against the expected ones.
void CheckPages(const char* reader, const support::ReadPicture& read,
                const std::vector<expected::Page>& pages, int dpi) {
  SCOPED_TRACE(reader);
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.pages.size(), pages.size()) << "pages";
  for (std::size_t p = 0; p < std::min(read.pages.size(), pages.size()); ++p) {
    EXPECT_EQ(expected::PageProblems(read.pages[p], pages[p], dpi), "") << "page " << p + 1;
  }
}

std::string RowName(const Row& row) {
  std::string paper;
  for (const char c : std::string_view(row.paper)) {
    if (std::isalnum(static_cast<unsigned char>(c))) paper += c;
  }
  static constexpr const char* kFills[] = {"AsEntered", "Hash", "Block", "TwoByte"};
  static constexpr const char* kSources[] = {"Text", "InteractiveBan", "ForeignBan"};
  return std::string(Extension(row.format)) + "_" + paper + "_s" + std::to_string(row.scale) +
         (row.fit ? "_fit" : "") + (row.solid ? "_solid" : "_glyphs") + "_" +
         kFills[static_cast<int>(row.fill)] + "_" + kSources[static_cast<int>(row.source)];
}

// A page as a perfect reader would render `page` at `dpi`, its ink moved `shift` points right.
support::GreyPage Painted(const expected::Page& page, int dpi, double shift) {
  const double perPoint = dpi / 72.0;
  support::GreyPage painted;
  painted.width = static_cast<int>(std::round(page.width * perPoint));
  painted.height = static_cast<int>(std::round(page.length * perPoint));
  painted.ink.assign(static_cast<std::size_t>(painted.width) * painted.height, 0);
  for (const expected::Unit& unit : page.units) {
    if (!unit.ink) continue;
    const int x0 = static_cast<int>(std::round((unit.box.left + shift) * perPoint));
    const int x1 = static_cast<int>(std::round((unit.box.right + shift) * perPoint));
    const int y0 = static_cast<int>(std::round(unit.box.top * perPoint));
    const int y1 = static_cast<int>(std::round(unit.box.bottom * perPoint));
    for (int y = std::max(y0, 0); y < std::min(y1, painted.height); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, painted.width); ++x) {
        painted.ink[static_cast<std::size_t>(y) * painted.width + x] = 255;
      }
    }
  }
  return painted;
}

// The judge itself: the page its own dots paint passes; a blank page, a black one, one whose ink
// is a glyph's dot to the right, and the page of another text do not.
TEST(PictureMatrixCheck, TellsTheRightPageFromWrongOnes) {
  expected::Drawing drawing{.lines = expected::BannerLines(kTextBytes, std::nullopt, 1),
                            .sheetWidth = 297,
                            .sheetLength = 420};
  const std::vector<expected::Page> pages = expected::Pages(drawing);
  ASSERT_EQ(pages.size(), 1u);
  const int dpi = static_cast<int>(std::ceil(kPixelsPerUnit * 72 / expected::SmallestUnit(pages)));
  EXPECT_EQ(expected::PageProblems(Painted(pages[0], dpi, 0), pages[0], dpi), "");

  support::GreyPage blank = Painted(pages[0], dpi, 0);
  std::fill(blank.ink.begin(), blank.ink.end(), 0);
  EXPECT_NE(expected::PageProblems(blank, pages[0], dpi), "");
  support::GreyPage black = blank;
  std::fill(black.ink.begin(), black.ink.end(), 255);
  EXPECT_NE(expected::PageProblems(black, pages[0], dpi), "");
  EXPECT_NE(expected::PageProblems(Painted(pages[0], dpi, expected::kCellWidth / 8), pages[0], dpi),
            "");
  drawing.lines = expected::BannerLines("H\x82\x39", std::nullopt, 1);  // a 9 for the 8
  EXPECT_NE(expected::PageProblems(Painted(expected::Pages(drawing)[0], dpi, 0), pages[0], dpi),
            "");
}

// What pngtopnm makes of a PNG depends on the PNG's depth: bits, grey of any maximum, colour.
// A black pixel and a white one, in each.
TEST(PictureMatrixCheck, ReadsEachFormOfNetpbmFile) {
  const std::string forms[] = {
      std::string("P4\n2 1\n") + '\x80',
      std::string("P5\n# made by hand\n2 1\n255\n") + '\0' + '\xFF',
      std::string("P5 2 1 15\n") + '\0' + '\x0F',
      std::string("P5\n2 1\n65535\n") + std::string(2, '\0') + "\xFF\xFF",
      std::string("P6\n2 1\n255\n") + std::string(3, '\0') + "\xFF\xFF\xFF"};
  for (const std::string& form : forms) {
    const support::GreyPage page = support::ReadNetpbm(form);
    ASSERT_EQ(page.width, 2) << form.substr(0, 2);
    ASSERT_EQ(page.height, 1);
    EXPECT_EQ(page.ink[0], 255) << form.substr(0, 2);
    EXPECT_EQ(page.ink[1], 0) << form.substr(0, 2);
  }
  EXPECT_EQ(support::ReadNetpbm("P5\n2 1\n255\n\0").width, 0) << "a pixel short";
  EXPECT_EQ(support::ReadNetpbm("P3\n1 1\n255\n0 0 0\n").width, 0) << "plain text";
}

void PrintTo(const Row& row, std::ostream* out) { *out << RowName(row); }

class PictureMatrix : public testing::TestWithParam<Row> {};

TEST_P(PictureMatrix, EveryReaderShowsTheBannersDots) {
  const Row& row = GetParam();
  for (const PictureReader reader : ReadersOf(row.format)) {
    if (!support::HasReader(reader)) {
      GTEST_SKIP() << "needs " << support::ReaderProgram(reader) << " (see HACKING.md)";
    }
  }
  const int sheet = SheetIndex(row);
  ASSERT_GE(sheet, 0);
  TemporaryDirectory dir;

  // The banner's lines, and what the program is given for them.
  std::vector<std::string> args;
  std::vector<std::string> lines =
      expected::BannerLines(kTextBytes, FillPattern(row.fill), row.scale);
  switch (row.source) {
    case Source::kText: {
      args = FillOption(row.fill);
      args.insert(args.end(), {"-s", std::to_string(row.scale), kText});
      break;
    }
    case Source::kInteractive: {
      const std::string written =
          support::InteractiveBanner({TypedFill(row.fill), static_cast<char>('0' + row.scale),
                                      row.fill == Fill::kTwoByte ? 2 : 1},
                                     kText);
      ASSERT_EQ(written, expected::BannerFileBytes(lines)) << "the interactive run's file";
      support::WriteFile(dir / "A.BAN", written);
      args = {"--from=" + (dir / "A.BAN")};
      break;
    }
    case Source::kForeign: {
      lines = MixSecondLetter(lines, row.scale);
      support::WriteFile(dir / "MIXED.BAN", expected::BannerFileBytes(lines));
      args = {"--from=" + (dir / "MIXED.BAN")};
      break;
    }
  }

  const expected::Drawing drawing{
      .lines = lines,
      .scale = row.scale,
      .fillWidth = row.fill == Fill::kTwoByte ? 2 : 1,
      .solid = row.solid,
      .fit = row.fit,
      .sheetWidth = kSheets[static_cast<std::size_t>(sheet)].width,
      .sheetLength = kSheets[static_cast<std::size_t>(sheet)].length,
      .paged = row.format == Format::kPdf && kSheets[static_cast<std::size_t>(sheet)].length > 0,
      .oneStrip = row.format != Format::kPdf};
  const std::vector<expected::Page> pages = expected::Pages(drawing);
  const double smallest = expected::SmallestUnit(pages);
  const int dpi = std::max(10, static_cast<int>(std::ceil(kPixelsPerUnit * 72 / smallest)));
  ASSERT_LE(dpi, 1200) << "a row the table should not have";
  for (const expected::Page& page : pages) {
    ASSERT_LE(page.width * page.length * dpi * dpi / 72 / 72, kMostPixels)
        << "a row the table should not have: " << dpi << " dpi";
  }

  const std::string picture = dir / (std::string("banner.") + Extension(row.format));
  args.insert(args.end(), {row.solid ? "--solid" : "--no-solid",
                           "--paper=" + std::string(row.paper), "-o", picture});
  if (row.fit) args.push_back("--fit");
  if (row.format == Format::kPng) args.push_back("--dpi=" + std::to_string(dpi));
  const support::ScriptEnd made =
      support::RunScriptProcess({.args = args, .env = {"PAPERSIZE=letter"}});
  ASSERT_EQ(made.signal, 0) << "orivane was killed by signal " << made.signal << ": " << made.err;
  ASSERT_EQ(made.status, 0) << made.err;
  ASSERT_GT(std::filesystem::file_size(picture), 0u);

  for (const PictureReader reader : ReadersOf(row.format)) {
    const std::filesystem::path scratch = dir.Path() / support::ReaderName(reader);
    std::filesystem::create_directory(scratch);
    CheckPages(support::ReaderName(reader), support::RenderPicture(reader, picture, dpi, scratch),
               pages, dpi);
  }
}

INSTANTIATE_TEST_SUITE_P(Pairwise, PictureMatrix, testing::ValuesIn(kRows),
                         [](const auto& instance) { return RowName(instance.param); });

}  // namespace
}  // namespace orivane
