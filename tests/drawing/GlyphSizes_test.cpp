// A glyph the request gives, of any number of dots, fills its byte's cell: read back from the PDF
// by poppler and from the PNG by netpbm, each quarter of a glyph of 2 x 2 dots is where it
// belongs, and a glyph of 3 x 5 dots likewise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "drawing/DrawingFixtures.h"
#include "drawing/PlainEntry.h"
#include "support/GreyPages.h"
#include "support/PictureReaders.h"
#include "support/TemporaryDirectory.h"

namespace orivane::drawing {
namespace {

using fixtures::Viewed;

struct GlyphCase {
  const char* name;
  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint8_t> bits;  // rows top first, the leftmost dot the bit of value 128
};

class GivenGlyph : public testing::TestWithParam<GlyphCase> {};

bool Dot(const GlyphCase& c, std::uint32_t x, std::uint32_t y) {
  const std::uint32_t row = (c.width + 7) / 8;
  return (c.bits[y * row + x / 8] >> (7 - x % 8)) & 1u;
}

TEST_P(GivenGlyph, FillsItsCellInPdfAndPng) {
  if (!support::HasReader(support::PictureReader::kPoppler) ||
      !support::HasReader(support::PictureReader::kNetpbm)) {
    GTEST_SKIP() << "needs pdftoppm (poppler-utils) and pngtopnm (netpbm)";
  }
  const GlyphCase& c = GetParam();
  support::TemporaryDirectory dir;
  // One letter of one byte, X, on A4: the letters are 24 cells of 7.2 points across (a banner of
  // scale 1), centred, and begin 36 points down.
  const Viewed banner({"X"});
  std::vector<OrivaneGlyph> glyphs(256, OrivaneGlyph{0, 0, nullptr});
  glyphs['X'] = {c.width, c.height, c.bits.data()};
  constexpr int kDpi = 360;
  const double left = (595 - 24 * 7.2) / 2;
  const double top = 36;
  for (const std::uint32_t format : {std::uint32_t{kOrivanePdf}, std::uint32_t{kOrivanePng}}) {
    OrivanePictureRequest request{};
    request.format = format;
    request.glyphs = glyphs.data();
    request.glyphCount = 256;
    request.letters = banner.plain.data();
    request.letterCount = banner.plain.size();
    request.sequence = banner.letters.Sequence().data();
    request.sequenceLength = banner.letters.Sequence().size();
    request.pageWidth = 595;
    request.pageLength = 842;
    request.solid = 0;
    request.dpi = kDpi;
    const std::string file = dir / (format == kOrivanePdf ? "x.pdf" : "x.png");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    OrivanePictureOutcome outcome{};
    DrawPlain(&request, fd, &outcome);
    ::close(fd);
    ASSERT_TRUE(outcome.drawn) << outcome.problem;
    const support::ReadPicture read = support::RenderPicture(
        format == kOrivanePdf ? support::PictureReader::kPoppler : support::PictureReader::kNetpbm,
        file, kDpi, dir.Path());
    ASSERT_EQ(read.problem, "");
    ASSERT_FALSE(read.pages.empty() || read.pages[0].width == 0) << "no picture from " << file;
    const support::GreyPage& picture = read.pages[0];
    const double perPoint = kDpi / 72.0;
    for (std::uint32_t y = 0; y < c.height; ++y) {
      for (std::uint32_t x = 0; x < c.width; ++x) {
        const double across = left + 7.2 * (x + 0.5) / c.width;
        const double down = top + 12.0 * (y + 0.5) / c.height;
        EXPECT_EQ(
            picture.Ink(static_cast<int>(across * perPoint), static_cast<int>(down * perPoint)),
            Dot(c, x, y))
            << file << ": dot " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GivenGlyph,
                         testing::Values(GlyphCase{"TwoByTwo", 2, 2, {0x80, 0x40}},
                                         GlyphCase{
                                             "ThreeByFive", 3, 5, {0xA0, 0x40, 0xE0, 0x00, 0x60}},
                                         GlyphCase{"TenByOne", 10, 1, {0xAA, 0x80}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane::drawing
