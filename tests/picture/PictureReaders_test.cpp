// Pictures drawn by the module as a program asks for them, read back by independent readers:
// poppler, MuPDF and Ghostscript each render the PDF's first page, and all three must show the
// same ink where the letters are, whatever the zoom and whatever bytes a letter holds.
#include "support/PictureReaders.h"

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
#include "support/GreyPages.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using Grey = support::GreyPage;
using support::PictureReader;

constexpr PictureReader kPdfReaders[] = {PictureReader::kPoppler, PictureReader::kMupdf,
                                         PictureReader::kGhostscript};

// What `reader` shows of `file`; a test failure where it failed or showed no page.
support::ReadPicture Rendered(PictureReader reader, const std::string& file, int dpi,
                              const support::TemporaryDirectory& dir) {
  const char* name = support::ReaderName(reader);
  support::ReadPicture read = support::RenderPicture(reader, file, dpi, dir.Path());
  EXPECT_EQ(read.problem, "") << name;
  if (read.pages.empty() || read.pages[0].width == 0) ADD_FAILURE() << name << " wrote no picture";
  return read;
}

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
  for (const PictureReader reader : kPdfReaders) {
    if (!support::HasReader(reader)) {
      GTEST_SKIP() << "needs " << support::ReaderName(reader)
                   << " (poppler-utils, mupdf-tools, ghostscript)";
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
  for (const PictureReader reader : kPdfReaders) {
    const support::ReadPicture read = Rendered(reader, pdf, c.dpi, dir);
    EXPECT_EQ(read.said.find("rror"), std::string::npos)
        << support::ReaderName(reader) << ": " << read.said;
    if (HasFailure()) return;
    pages.push_back(read.pages[0]);
  }
  const std::size_t ink = pages[0].InkedPixels();
  ASSERT_GT(ink, 1000u) << "poppler shows no letters";
  for (std::size_t i = 1; i < pages.size(); ++i) {
    const std::size_t other = pages[i].InkedPixels();
    EXPECT_GT(other, ink * 2 / 3) << support::ReaderName(kPdfReaders[i])
                                  << " shows less ink than poppler";
    EXPECT_LT(other, ink * 3 / 2) << support::ReaderName(kPdfReaders[i])
                                  << " shows more ink than poppler";
    EXPECT_LT(Unmatched(pages[0], pages[i]), ink / 100)
        << "ink poppler shows and " << support::ReaderName(kPdfReaders[i]) << " does not";
    EXPECT_LT(Unmatched(pages[i], pages[0]), ink / 100)
        << "ink " << support::ReaderName(kPdfReaders[i]) << " shows and poppler does not";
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
  for (const PictureReader reader : {PictureReader::kRsvg, PictureReader::kPoppler}) {
    if (!support::HasReader(reader)) GTEST_SKIP() << "needs " << support::ReaderProgram(reader);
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
  const support::ReadPicture fromPdf = Rendered(PictureReader::kPoppler, dir / "b.pdf", c.dpi, dir);
  const support::ReadPicture fromSvg = Rendered(PictureReader::kRsvg, dir / "b.svg", c.dpi, dir);
  ASSERT_FALSE(HasFailure());
  const Grey& pdf = fromPdf.pages[0];
  const Grey& svg = fromSvg.pages[0];
  EXPECT_NEAR(svg.width, pdf.width, 1);
  EXPECT_NEAR(svg.height, pdf.height, 1);
  const std::size_t ink = pdf.InkedPixels();
  ASSERT_GT(ink, 1000u) << "poppler shows no letters";
  EXPECT_GT(svg.InkedPixels(), ink * 2 / 3);
  EXPECT_LT(svg.InkedPixels(), ink * 3 / 2);
  EXPECT_LT(Unmatched(pdf, svg), ink / 100) << "ink the PDF shows and the SVG does not";
  EXPECT_LT(Unmatched(svg, pdf), ink / 100) << "ink the SVG shows and the PDF does not";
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
