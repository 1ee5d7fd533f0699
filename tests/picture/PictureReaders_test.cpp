// Pictures drawn by the module as a program asks for them, read back by independent readers:
// poppler, MuPDF and Ghostscript each render the PDF's first page, and all three must show the
// same ink where the letters are, whatever the zoom and whatever bytes a letter holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cp437/Cp437Bytes.h"
#include "picture/DrawPicture.h"
#include "support/BannerLinesOf.h"
#include "support/Files.h"
#include "support/GreyPages.h"
#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

// A page as a reader rendered it, or none where it wrote no netpbm picture.
using Grey = support::GreyPage;
std::optional<Grey> ReadPgm(const std::string& bytes) {
  Grey page = support::ReadNetpbm(bytes);
  if (page.width == 0) return std::nullopt;
  return page;
}

struct Reader {
  const char* name;
  std::vector<std::string> (*command)(const std::string& pdf, const std::string& out, int dpi);
};

const Reader kReaders[] = {
    {"poppler",
     [](const std::string& pdf, const std::string& out, int dpi) {
       return std::vector<std::string>{"/usr/bin/pdftoppm",
                                       "-gray",
                                       "-r",
                                       std::to_string(dpi),
                                       "-f",
                                       "1",
                                       "-l",
                                       "1",
                                       "-singlefile",
                                       pdf,
                                       out.substr(0, out.size() - 4)};
     }},
    {"mupdf",
     [](const std::string& pdf, const std::string& out, int dpi) {
       return std::vector<std::string>{"/usr/bin/mutool",
                                       "draw",
                                       "-q",
                                       "-r",
                                       std::to_string(dpi),
                                       "-c",
                                       "gray",
                                       "-o",
                                       out,
                                       pdf,
                                       "1"};
     }},
    {"ghostscript",
     [](const std::string& pdf, const std::string& out, int dpi) {
       return std::vector<std::string>{"/usr/bin/gs",
                                       "-q",
                                       "-dSAFER",
                                       "-dNOPAUSE",
                                       "-dBATCH",
                                       "-sDEVICE=pgmraw",
                                       "-r" + std::to_string(dpi),
                                       "-dFirstPage=1",
                                       "-dLastPage=1",
                                       "-sOutputFile=" + out,
                                       pdf};
     }},
};

// The inked pixels of `a` that `b` has no ink within two pixels of: readers round a glyph's
// edges each their own way (Ghostscript's glyph cache fills every pixel a glyph touches), by
// less than half a dot at the resolutions used here.
std::size_t Unmatched(const Grey& a, const Grey& b) {
  std::size_t missing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!a.Ink(x, y)) continue;
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy) {
        for (int dx = -2; dx <= 2 && !near; ++dx) near = b.Ink(x + dx, y + dy);
      }
      missing += near ? 0 : 1;
    }
  }
  return missing;
}

struct ReadCase {
  const char* name;
  std::vector<Bytes> lines;
  double width;
  double length;
  bool strip;
  bool fit;
  int dpi;  // enough that a glyph's dot is several pixels
};

class ThreeReaders : public testing::TestWithParam<ReadCase> {};

TEST_P(ThreeReaders, ShowTheSameLetters) {
  for (const Reader& reader : kReaders) {
    if (::access(reader.command("", "", 1).front().c_str(), X_OK) != 0) {
      GTEST_SKIP() << "needs " << reader.name << " (poppler-utils, mupdf-tools, ghostscript)";
    }
  }
  const ReadCase& c = GetParam();
  support::TemporaryDirectory dir;
  PictureRequest request;
  request.banner = BannerLetters::Of(c.lines);
  request.pageWidth = c.width;
  request.pageLength = c.length;
  request.strip = c.strip;
  request.fit = c.fit;
  request.title = c.name;
  const std::string pdf = dir / "b.pdf";
  const int fd = ::open(pdf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const PictureOutcome drawn = DrawPicture(request, fd);
  ::close(fd);
  ASSERT_TRUE(drawn.drawn) << drawn.problem;

  std::vector<Grey> pages;
  for (const Reader& reader : kReaders) {
    const std::string out = dir / (std::string(reader.name) + ".pgm");
    const support::ProgramResult read = support::RunProgram(reader.command(pdf, out, c.dpi));
    ASSERT_EQ(read.exitStatus, 0) << reader.name << ": " << read.output;
    EXPECT_EQ(read.output.find("rror"), std::string::npos) << reader.name << ": " << read.output;
    const std::optional<Grey> page = ReadPgm(support::ReadFile(out));
    ASSERT_TRUE(page) << reader.name << " wrote no picture";
    pages.push_back(*page);
  }
  const std::size_t ink = pages[0].InkedPixels();
  ASSERT_GT(ink, 1000u) << "poppler shows no letters";
  for (std::size_t i = 1; i < pages.size(); ++i) {
    const std::size_t other = pages[i].InkedPixels();
    EXPECT_GT(other, ink * 2 / 3) << kReaders[i].name << " shows less ink than poppler";
    EXPECT_LT(other, ink * 3 / 2) << kReaders[i].name << " shows more ink than poppler";
    EXPECT_LT(Unmatched(pages[0], pages[i]), ink / 100)
        << "ink poppler shows and " << kReaders[i].name << " does not";
    EXPECT_LT(Unmatched(pages[i], pages[0]), ink / 100)
        << "ink " << kReaders[i].name << " shows and poppler does not";
  }
}

const BytesView kTwoByteFill("\0;", 2);

INSTANTIATE_TEST_SUITE_P(
    Table, ThreeReaders,
    testing::Values(
        // Scaled letters: wider than the letters' own size, and narrower.
        ReadCase{"FitOnA4", support::BannerLinesOf("Hi", 1, "#"), 595, 842, false, true, 150},
        ReadCase{"ScaleThreeOnA5", support::BannerLinesOf("Hi", 3, std::nullopt), 420, 595, false,
                 false, 450},
        ReadCase{"ScaleTwoOnA6", support::BannerLinesOf("Hi", 2, "#"), 297, 420, false, false, 450},
        ReadCase{"StripTwoInchesWide", support::BannerLinesOf("Hi", 1, "#"), 144, 1, true, false,
                 520},
        ReadCase{"TwoByteFillAtScaleTwo", support::BannerLinesOf("M", 2, kTwoByteFill), 595, 842,
                 false, false, 450},
        // Files no banner run wrote: lines wider than a letter, and two inked bytes a letter.
        ReadCase{"WideForeignLines", std::vector<Bytes>(8, Bytes(30, '#')), 595, 842, false, false,
                 360},
        ReadCase{"TwoInkedBytesALetter", {"AB"}, 595, 842, false, false, 360},
        ReadCase{"ALineOfText", {"hello world"}, 595, 842, false, false, 360},
        // Solid dots, drawn as areas rather than as glyphs.
        ReadCase{"SolidBlocks", support::BannerLinesOf("Hi", 1, "\xDB"), 595, 842, false, false,
                 100}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The same strip as an SVG, rendered by librsvg, shows what poppler shows of it as a PDF.
class SvgAndPdf : public testing::TestWithParam<ReadCase> {};

TEST_P(SvgAndPdf, ShowTheSameStrip) {
  for (const char* tool :
       {"/usr/bin/rsvg-convert", "/usr/bin/pngtopnm", "/usr/bin/ppmtopgm", "/usr/bin/pdftoppm"}) {
    if (::access(tool, X_OK) != 0) GTEST_SKIP() << "needs " << tool;
  }
  const ReadCase& c = GetParam();
  support::TemporaryDirectory dir;
  PictureRequest request;
  request.banner = BannerLetters::Of(c.lines);
  request.pageWidth = c.width;
  request.pageLength = c.length;
  request.strip = true;
  request.fit = c.fit;
  for (const PictureFormat format : {PictureFormat::kPdf, PictureFormat::kSvg}) {
    request.format = format;
    const std::string file = dir / (format == PictureFormat::kPdf ? "b.pdf" : "b.svg");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const PictureOutcome drawn = DrawPicture(request, fd);
    ::close(fd);
    ASSERT_TRUE(drawn.drawn) << drawn.problem;
  }
  const std::string dpi = std::to_string(c.dpi);
  ASSERT_EQ(support::RunProgram({"/usr/bin/pdftoppm", "-gray", "-r", dpi, "-singlefile",
                                 dir / "b.pdf", dir / "pdf"})
                .exitStatus,
            0);
  const support::ProgramResult svg = support::RunProgram(
      {"/bin/sh", "-c",
       "rsvg-convert -b white -d \"$2\" -p \"$2\" \"$0\" | pngtopnm | ppmtopgm > \"$1\"",
       dir / "b.svg", dir / "svg.pgm", dpi});
  ASSERT_EQ(svg.exitStatus, 0) << svg.output;
  const std::optional<Grey> fromPdf = ReadPgm(support::ReadFile(dir / "pdf.pgm"));
  const std::optional<Grey> fromSvg = ReadPgm(support::ReadFile(dir / "svg.pgm"));
  ASSERT_TRUE(fromPdf && fromSvg);
  EXPECT_NEAR(fromSvg->width, fromPdf->width, 1);
  EXPECT_NEAR(fromSvg->height, fromPdf->height, 1);
  const std::size_t ink = fromPdf->InkedPixels();
  ASSERT_GT(ink, 1000u) << "poppler shows no letters";
  EXPECT_GT(fromSvg->InkedPixels(), ink * 2 / 3);
  EXPECT_LT(fromSvg->InkedPixels(), ink * 3 / 2);
  EXPECT_LT(Unmatched(*fromPdf, *fromSvg), ink / 100) << "ink the PDF shows and the SVG does not";
  EXPECT_LT(Unmatched(*fromSvg, *fromPdf), ink / 100) << "ink the SVG shows and the PDF does not";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SvgAndPdf,
    testing::Values(
        ReadCase{"HashScaleTwo", support::BannerLinesOf("Hi", 2, "#"), 297, 420, true, false, 300},
        ReadCase{"Fit", support::BannerLinesOf("Hi", 1, "#"), 595, 842, true, true, 150},
        ReadCase{"TwoInkedBytesALetter", {"AB"}, 595, 842, true, false, 300},
        ReadCase{"SolidBlocks", support::BannerLinesOf("Hi 8", 1, "\xDB"), 595, 842, true, false,
                 100}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
