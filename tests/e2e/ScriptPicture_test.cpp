// Pictures of a banner from the scripting mode, read back by independent tools: the pages and
// sizes pdfinfo reports, the letters pdftoppm renders on each page, the SVG xmllint checks, the
// dots netpbm decodes from a PNG; the usage errors and write failures; what a run loads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/InteractiveBanner.h"
#include "e2e/PictureFiles.h"
#include "e2e/ScriptProcess.h"
#include "engine/Font.h"
#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::HasTool;
using support::TemporaryDirectory;

constexpr char kFullBlock[] = "\xE2\x96\x88";  // code page 437's 219, as UTF-8

support::ScriptEnd Orivane(std::vector<std::string> args, support::EnvChanges env = {}) {
  env.push_back("PAPERSIZE=a4");
  return support::RunScriptProcess({.args = std::move(args), .env = std::move(env)});
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct PdfCase {
  const char* name;
  std::vector<std::string> args;  // -o and the text are added
  const char* papersize;          // PAPERSIZE, the default paper
  int letters;
  const char* pages;     // as pdfinfo says them
  const char* pageSize;  // of the first page
};

class PdfPages : public testing::TestWithParam<PdfCase> {};

TEST_P(PdfPages, HaveTheCountAndSizeOfTheirPaper) {
  if (!HasTool(support::kPdfInfo)) GTEST_SKIP() << "needs pdfinfo (poppler-utils)";
  const PdfCase& c = GetParam();
  TemporaryDirectory dir;
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-o", dir / "b.pdf", Repeated("W", c.letters)});
  const support::ScriptEnd made =
      support::RunScriptProcess({.args = args, .env = {std::string("PAPERSIZE=") + c.papersize}});
  ASSERT_EQ(made.status, 0) << made.err;
  const support::ProgramResult info = support::RunProgram({support::kPdfInfo, dir / "b.pdf"});
  EXPECT_NE(info.output.find(std::string("Pages:") + c.pages), std::string::npos) << info.output;
  EXPECT_NE(info.output.find(c.pageSize), std::string::npos) << info.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PdfPages,
    testing::Values(
        // Two letters of 25 lines to an A4 page, three at scale 2, seven at scale 1.
        PdfCase{"A4ByDefault", {"-s", "3"}, "a4", 5, "           3", "595.276 x 841.89 pts"},
        PdfCase{"LetterByDefault", {"-s", "3"}, "letter", 5, "           3", "612 x 792 pts"},
        PdfCase{
            "A4Named", {"-s", "1", "--paper=A4"}, "letter", 15, "           3", "595 x 842 pts"},
        PdfCase{
            "LetterNamed", {"-s", "2", "--paper=letter"}, "a4", 7, "           3", "612 x 792 pts"},
        PdfCase{"Legal", {"-s", "3", "--paper=legal"}, "a4", 6, "           2", "612 x 1008 pts"},
        // One page as long as the banner: 5 letters of 25 lines less the last empty line, and
        // half an inch at each end.
        PdfCase{
            "Strip", {"-s", "3", "--paper=strip:8.5in"}, "a4", 5, "           1", "612 x 1560 pts"},
        PdfCase{"StripOfTheDefaultWidth",
                {"-s", "3", "--paper=strip"},
                "letter",
                5,
                "           1",
                "612 x 1560 pts"},
        // Past 200 inches: 47 letters a page, 1174 lines and the ends.
        PdfCase{"LongStrip",
                {"-s", "3", "--paper=strip:210mm"},
                "a4",
                60,
                "           2",
                "595.276 x 14160 pts"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The rows of a page with ink across the middle of the letters, as runs: one run per letter when
// every letter is a block of ink.
std::vector<int> InkRunHeights(const support::GreyPage& page) {
  std::vector<int> runs;
  int run = 0;
  for (int y = 0; y < page.height; ++y) {
    bool ink = false;
    for (int x = page.width * 3 / 10; x < page.width * 7 / 10 && !ink; ++x) ink = page.Ink(x, y);
    if (ink) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0) runs.push_back(run);
  return runs;
}

struct LettersCase {
  int scale;
  const char* paper;
  int letters;
};

class RenderedPages : public testing::TestWithParam<LettersCase> {};

// Full blocks typed as the text: each letter is one block of ink, so every run of inked rows on a
// rendered page is one letter, and a letter cut at a page break would be a short run.
TEST_P(RenderedPages, HoldWholeLettersOnly) {
  if (!HasTool(support::kPdfToPpm)) GTEST_SKIP() << "needs pdftoppm (poppler-utils)";
  const LettersCase& c = GetParam();
  TemporaryDirectory dir;
  const support::ScriptEnd made =
      Orivane({"-s", std::to_string(c.scale), std::string("--paper=") + c.paper, "-o",
               dir / "b.pdf", Repeated(kFullBlock, c.letters)});
  ASSERT_EQ(made.status, 0) << made.err;
  constexpr int kDpi = 36;
  const std::vector<support::GreyPage> pages = support::RenderPages(dir / "b.pdf", kDpi);
  ASSERT_GT(pages.size(), 1u);
  const int letterRows = 8 * c.scale * 12 * kDpi / 72;  // lines of 1/6 inch
  int letters = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const int run : InkRunHeights(pages[p])) {
      EXPECT_NEAR(run, letterRows, 2) << "page " << p + 1;
      ++letters;
    }
  }
  EXPECT_EQ(letters, c.letters);
}

INSTANTIATE_TEST_SUITE_P(Table, RenderedPages,
                         testing::Values(LettersCase{1, "a4", 20}, LettersCase{2, "letter", 10},
                                         LettersCase{3, "a4", 7}, LettersCase{3, "legal", 7}));

// The interactive run's banner file, drawn with --from, renders as the scripting mode's own
// picture of the same text: page by page, pixel for pixel (the files differ in their dates).
TEST(ScriptPicture, TheInteractiveRunsFileDrawsAsTheScriptingModesPicture) {
  if (!HasTool(support::kPdfToPpm)) GTEST_SKIP() << "needs pdftoppm (poppler-utils)";
  const std::string text = "Hi, Orivane! 09";
  const std::string banner = support::InteractiveBanner({"#", '2'}, text);
  ASSERT_FALSE(banner.empty());
  TemporaryDirectory dir;
  support::WriteFile(dir / "A.BAN", banner);
  const support::ScriptEnd fromFile =
      Orivane({"-o", dir / "fromfile.pdf", "--from", dir / "A.BAN"});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  const support::ScriptEnd script = Orivane({"-s", "2", "-f", "#", "-o", dir / "script.pdf", text});
  ASSERT_EQ(script.status, 0) << script.err;
  const auto drawn = support::RenderPages(dir / "fromfile.pdf", 50);
  const auto made = support::RenderPages(dir / "script.pdf", 50);
  ASSERT_EQ(drawn.size(), made.size());
  ASSERT_GT(drawn.size(), 1u);
  for (std::size_t p = 0; p < drawn.size(); ++p) {
    EXPECT_EQ(drawn[p].width, made[p].width);
    EXPECT_TRUE(drawn[p].ink == made[p].ink) << "page " << p + 1;
  }
}

// Only CR LF ends a banner file's line: a Ctrl+J fill is a byte of its lines, so its file drawn
// with --from is the picture of the same banner, not one cut at every fill byte.
TEST(ScriptPicture, AFileWhoseFillIsALineFeedDrawsAsItsBanner) {
  if (!HasTool(support::kPdfToPpm)) GTEST_SKIP() << "needs pdftoppm (poppler-utils)";
  TemporaryDirectory dir;
  ASSERT_EQ(Orivane({"-f", "\n", "-o", dir / "J.BAN", "Hi"}).status, 0);
  const support::ScriptEnd fromFile =
      Orivane({"-o", dir / "fromfile.pdf", "--from", dir / "J.BAN"});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_EQ(Orivane({"-f", "\n", "-o", dir / "script.pdf", "Hi"}).status, 0);
  const auto drawn = support::RenderPages(dir / "fromfile.pdf", 50);
  const auto made = support::RenderPages(dir / "script.pdf", 50);
  ASSERT_EQ(drawn.size(), made.size());
  for (std::size_t p = 0; p < drawn.size(); ++p) {
    EXPECT_TRUE(drawn[p].ink == made[p].ink) << "page " << p + 1;
  }
}

TEST(ScriptPicture, SvgIsWellFormedAndSolidAreasAreEvenOddOutlines) {
  if (!HasTool(support::kXmlLint)) GTEST_SKIP() << "needs xmllint (libxml2-utils)";
  TemporaryDirectory dir;
  for (const char* solid : {"--solid", "--no-solid"}) {
    const support::ScriptEnd made = Orivane({"-s", "2", solid, "-o", dir / "b.svg", "Hi 8"});
    ASSERT_EQ(made.status, 0) << made.err;
    const support::ProgramResult lint =
        support::RunProgram({support::kXmlLint, "--noout", dir / "b.svg"});
    EXPECT_EQ(lint.exitStatus, 0) << solid << ": " << lint.output;
  }
  // H is one shape; i a body and its dot; 8 one shape with its two holes inside it.
  const std::string svg = support::ReadFile(dir / "b.svg");
  ASSERT_EQ(Orivane({"-s", "2", "--solid", "-o", dir / "b.svg", "Hi 8"}).status, 0);
  const std::string solid = support::ReadFile(dir / "b.svg");
  std::size_t paths = 0;
  for (std::size_t at = solid.find("<path"); at != std::string::npos;
       at = solid.find("<path", at + 1)) {
    ++paths;
    EXPECT_NE(solid.substr(at, solid.find('>', at) - at).find("fill-rule=\"evenodd\""),
              std::string::npos);
  }
  EXPECT_EQ(paths, 4u) << solid;
}

// Glyph `code`'s dot at dot column k and row j (1 to 8), from our font.
bool GlyphDot(unsigned char code, int k, int j) {
  return (FontTable()[code * 8u + static_cast<unsigned>(j - 1)] >> (8 - k)) & 1u;
}

struct PngCase {
  int scale;
  int dpi;
  const char* fill;
};

class PngDots : public testing::TestWithParam<PngCase> {};

// At the centre of every dot of every letter, the decoded PNG has ink exactly where the glyph has
// a dot: a dot is 3 x scale characters of 1/10 inch across and scale lines of 1/6 inch down,
// glyph column k down the strip, glyph row 8 at the left.
TEST_P(PngDots, HaveInkAtExactlyTheGlyphsDots) {
  if (!HasTool(support::kPngToPnm)) GTEST_SKIP() << "needs pngtopnm (netpbm)";
  const PngCase& c = GetParam();
  const std::string text = "Hi&W";
  TemporaryDirectory dir;
  const support::ScriptEnd made =
      Orivane({"-s", std::to_string(c.scale), "-f", c.fill, "--solid", "--dpi",
               std::to_string(c.dpi), "--paper=strip:8.5in", "-o", dir / "b.png", text});
  ASSERT_EQ(made.status, 0) << made.err;
  support::WriteFile(dir / "decode.sh",
                     std::string("#!/bin/sh\nexec ") + support::kPngToPnm + " \"$1\" > \"$2\"\n",
                     0755);
  const support::ProgramResult decoded =
      support::RunProgram({dir / "decode.sh", dir / "b.png", dir / "b.pgm"});
  ASSERT_EQ(decoded.exitStatus, 0) << decoded.output;
  const std::string decodedBytes = support::ReadFile(dir / "b.pgm");
  // Exactly black and white, a bit a pixel: netpbm decodes it as a bitmap.
  EXPECT_EQ(decodedBytes.compare(0, 2, "P4"), 0) << "not a PNG of one bit a pixel";
  const support::GreyPage png = support::ReadNetpbm(decodedBytes);
  ASSERT_GT(png.width, 0) << "not a PBM or a grey PGM";
  const double perPoint = c.dpi / 72.0;
  EXPECT_EQ(png.width, static_cast<int>(std::ceil(612 * perPoint)));
  const double dotWidth = 3 * c.scale * 7.2;
  const double left = (612 - 8 * dotWidth) / 2;
  for (std::size_t letter = 0; letter < text.size(); ++letter) {
    const auto code = static_cast<unsigned char>(text[letter]);
    for (int k = 1; k <= 8; ++k) {
      for (int dot = 0; dot < 8; ++dot) {
        const int j = 8 - dot;
        const double line = static_cast<double>(letter) * (8 * c.scale + 1) + (k - 1) * c.scale;
        const double y = 36 + (line + c.scale / 2.0) * 12;
        const double x = left + (dot + 0.5) * dotWidth;
        EXPECT_EQ(png.Ink(static_cast<int>(x * perPoint), static_cast<int>(y * perPoint)),
                  GlyphDot(code, k, j))
            << "letter " << letter << " column " << k << " row " << j;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PngDots,
                         testing::Values(PngCase{1, 96, "#"}, PngCase{2, 72, "o"},
                                         PngCase{3, 30, kFullBlock}));

TEST(ScriptPicture, APictureGoesToStandardOutputWhenNoFileIsNamed) {
  for (const auto& [format, start] : std::vector<std::pair<std::string, std::string>>{
           {"pdf", "%PDF-"}, {"svg", "<?xml"}, {"png", "\x89PNG"}}) {
    const support::ScriptEnd made = Orivane({"--format=" + format, "Hi"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out.substr(0, start.size()), start) << format;
  }
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* words;  // in what is said
};

class PictureUsageErrors : public testing::TestWithParam<UsageCase> {};

// A usage error names the value and creates nothing.
TEST_P(PictureUsageErrors, SayTheValueAndWriteNothing) {
  TemporaryDirectory dir;
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg.rfind("OUT", 0) == 0) arg = dir / arg.substr(3);
  }
  const support::ScriptEnd made = Orivane(args);
  EXPECT_EQ(made.status, 2) << made.err;
  EXPECT_NE(made.err.find(GetParam().words), std::string::npos) << made.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "a file was created";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PictureUsageErrors,
    testing::Values(
        UsageCase{"Format", {"--format=gif", "-o", "OUTb.gif", "Hi"}, "invalid format 'gif'"},
        UsageCase{"Paper", {"--paper=a9", "-o", "OUTb.pdf", "Hi"}, "invalid paper 'a9'"},
        UsageCase{"Dpi", {"--dpi=2000", "-o", "OUTb.png", "Hi"}, "invalid dpi '2000'"},
        UsageCase{"SolidText",
                  {"--solid", "-o", "OUTb.txt", "Hi"},
                  "--solid does not apply to the text format"},
        // 3000 letters of 25 lines of 16 pixels at 96 dpi, less the last empty line, and the ends.
        UsageCase{"PngTooLong",
                  {"-s", "3", "-o", "OUTb.png", std::string(3000, 'x')},
                  "the PNG would be 1200080 pixels long at 96 dpi, more than the 1000000 a PNG may "
                  "be: use PDF or SVG"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A write that fails is a failure naming the file (exit 1); no part of the picture is left, and
// the message says so, so that a cut-off picture never looks whole.
TEST(ScriptPicture, AFailedWriteLeavesNoPartOfThePicture) {
  TemporaryDirectory dir;
  const support::ScriptEnd cut =
      support::RunScriptProcess({.args = {"-s", "3", "-o", dir / "b.pdf", std::string(400, 'W')},
                                 .env = {"PAPERSIZE=a4"},
                                 .fileSizeLimit = 4096});
  EXPECT_EQ(cut.status, 1) << cut.err;
  EXPECT_NE(cut.err.find(dir / "b.pdf"), std::string::npos) << cut.err;
  EXPECT_NE(cut.err.find("File too large"), std::string::npos) << cut.err;
  EXPECT_NE(cut.err.find("is not created"), std::string::npos) << cut.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

  // Not a regular file: nothing to remove, and nothing said of it.
  const support::ScriptEnd full = Orivane({"-o", "/dev/full", "--format=pdf", "Hi"});
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_NE(full.err.find("/dev/full: No space left on device"), std::string::npos) << full.err;
  EXPECT_EQ(full.err.find("("), std::string::npos) << full.err;
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST(ScriptPicture, APictureIsWrittenAsTheShellsRedirectionWrites) {
  TemporaryDirectory dir;
  support::WriteFile(dir / "old.pdf", "old", 0600);
  std::filesystem::create_symlink(dir / "old.pdf", dir / "link.pdf");
  ASSERT_EQ(Orivane({"-o", dir / "link.pdf", "Hi"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.pdf")) << "the link is followed";
  EXPECT_EQ(support::ReadFile(dir / "old.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(std::filesystem::status(dir / "old.pdf").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "the mode is kept";
}

// Without its drawing module beside it (nor installed) the program says what is missing, draws
// nothing and still writes text.
TEST(ScriptPicture, AMissingModuleIsSaidAndTextStillWorks) {
  TemporaryDirectory dir;
  std::filesystem::copy_file(ORIVANE_BINARY, dir / "orivane");
  std::filesystem::permissions(dir / "orivane", std::filesystem::perms::owner_all);
  const support::ProgramResult picture =
      support::RunProgram({dir / "orivane", "-o", dir / "b.pdf", "Hi"}, {"PAPERSIZE=a4"});
  EXPECT_EQ(picture.exitStatus, 1) << picture.output;
  EXPECT_NE(picture.output.find("pictures need the drawing module orivane-picture.so"),
            std::string::npos)
      << picture.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "b.pdf"));
  const support::ProgramResult text = support::RunProgram({dir / "orivane", "Hi"});
  EXPECT_EQ(text.exitStatus, 0) << text.output;

  // A module that is there but does not load is said with the loader's words.
  support::WriteFile(dir / "orivane-picture.so", "not a module");
  const support::ProgramResult broken =
      support::RunProgram({dir / "orivane", "-o", dir / "b.pdf", "Hi"}, {"PAPERSIZE=a4"});
  EXPECT_EQ(broken.exitStatus, 1) << broken.output;
  EXPECT_NE(
      broken.output.find("the drawing module " + (dir / "orivane-picture.so") + " does not load: "),
      std::string::npos)
      << broken.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "b.pdf"));
}

TEST(ScriptPicture, ABannerFileThatCannotBeReadIsAFailureNamingIt) {
  TemporaryDirectory dir;
  const support::ScriptEnd missing = Orivane({"-o", dir / "b.pdf", "--from", dir / "NONE.BAN"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(dir / "NONE.BAN" + std::string(": No such file or directory")),
            std::string::npos)
      << missing.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "b.pdf"));
}

// Only a regular file is drawn with --from, as only one is printed: a FIFO without a writer would
// hold the open, a device such as /dev/zero would be read without end.
TEST(ScriptPicture, ABannerFileThatIsNoRegularFileIsRefusedAtOnce) {
  TemporaryDirectory dir;
  ASSERT_EQ(::mkfifo((dir / "FIFO.BAN").c_str(), 0600), 0);
  for (const auto& [name, kind] : {std::pair<std::string, std::string>{dir / "FIFO.BAN", "a FIFO"},
                                   {"/dev/zero", "a device"},
                                   {dir.Path(), "a directory"}}) {
    const support::ScriptEnd refused = Orivane({"-o", dir / "b.pdf", "--from", name});
    EXPECT_EQ(refused.status, 1) << name;
    EXPECT_NE(refused.err.find(": it is " + kind + ", not a regular file"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "b.pdf"));
  }
}

// What the dynamic loader says it loads (LD_DEBUG=libs): text and the banner file load no
// graphics library; a picture does.
TEST(ScriptPicture, OnlyAPictureLoadsTheGraphicsLibraries) {
  TemporaryDirectory dir;
  const std::vector<std::string> graphics{"libpng", "libpaper", "orivane-picture"};
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"Hi"}, std::vector<std::string>{"--format=ban", "Hi"},
        std::vector<std::string>{"-o", dir / "b.txt", "Hi"}}) {
    const support::ScriptEnd run = Orivane(args, {"LD_DEBUG=libs"});
    EXPECT_EQ(run.status, 0);
    ASSERT_NE(run.err.find("find library="), std::string::npos) << "LD_DEBUG said nothing";
    for (const std::string& library : graphics) {
      EXPECT_EQ(run.err.find(library), std::string::npos) << args.back() << " loads " << library;
    }
  }
  const support::ScriptEnd picture = Orivane({"-o", dir / "b.pdf", "Hi"}, {"LD_DEBUG=libs"});
  EXPECT_EQ(picture.status, 0);
  for (const std::string& library : graphics) {
    EXPECT_NE(picture.err.find(library), std::string::npos) << "a picture loads " << library;
  }
}

}  // namespace
}  // namespace orivane
