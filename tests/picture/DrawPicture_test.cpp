// The picture layer's entry point in this process: a test program in the build tree loads the
// drawing module as the built programs do.
#include "picture/DrawPicture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cp437/Cp437Bytes.h"
#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/ScopedEnv.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

// Draws into a new file in a temporary directory and gives back its bytes. DrawPicture gets only a
// descriptor, so the file is closed here and then read by its path while dir is still in scope.
std::string Drawn(const PictureRequest& request) {
  support::TemporaryDirectory dir;
  const std::string path = dir / "picture";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const PictureOutcome outcome = DrawPicture(request, fd);
  ::close(fd);
  // EXPECT and not ASSERT: a fatal assertion leaves by a bare return, which a function returning a
  // string cannot have.
  EXPECT_TRUE(outcome.drawn) << outcome.problem;
  return support::ReadFile(path);
}

PictureRequest Request(PictureFormat format) {
  PictureRequest request;
  request.format = format;
  request.banner = BannerLetters::Of({"   ###", "  #  #", "", "  ##"});
  return request;
}

TEST(DrawPicture, DrawsEachFormatInThisProcess) {
  EXPECT_TRUE(Drawn(Request(PictureFormat::kPdf)).starts_with("%PDF-"));
  EXPECT_TRUE(Drawn(Request(PictureFormat::kSvg)).starts_with("<?xml"));
  EXPECT_TRUE(Drawn(Request(PictureFormat::kPng)).starts_with("\x89PNG\r\n"));
}

TEST(CheckPicture, RefusesAPngLongerThanAPngMayBe) {
  PictureRequest request = Request(PictureFormat::kPng);
  EXPECT_TRUE(CheckPicture(request).drawn);
  request.banner = BannerLetters::Of(std::vector<Bytes>(100000, "#"));
  const PictureOutcome refused = CheckPicture(request);
  EXPECT_FALSE(refused.drawn);
  EXPECT_TRUE(refused.refused);
  EXPECT_NE(refused.problem.find("use PDF or SVG"), std::string::npos) << refused.problem;
  request.format = PictureFormat::kPdf;
  EXPECT_TRUE(CheckPicture(request).drawn) << "a PDF has no such bound";
}

TEST(DrawPicture, SaysTheSystemsWordsForAFailedWrite) {
  // On Linux each write to /dev/full fails with ENOSPC, so no full disk is needed.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const PictureOutcome outcome = DrawPicture(Request(PictureFormat::kPdf), full);
  ::close(full);
  EXPECT_FALSE(outcome.drawn);
  EXPECT_EQ(outcome.writeError, ENOSPC);
  EXPECT_FALSE(outcome.refused);
}

// libpng's own words never reach standard error: a failed write is the program's one message.
TEST(DrawPicture, APngThatCannotBeWrittenIsSaidOnce) {
  const support::ProgramResult run =
      support::RunProgram({ORIVANE_BINARY, "--format=png", "-o", "/dev/full", "Hi"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(run.output.starts_with("orivane: ")) << run.output;
  EXPECT_EQ(run.output.find("libpng"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
}

// The document's name as a reader shows it: the request's title, in any script, else a name of
// its own.
TEST(DrawPicture, NamesThePdfAsTheRequestSays) {
  if (::access("/usr/bin/pdfinfo", X_OK) != 0) GTEST_SKIP() << "needs pdfinfo (poppler-utils)";
  for (const auto& [title, shown] :
       {std::pair<std::string, std::string>{"Gr\xC3\xBC\xC3\x9F"
                                            "e \xE2\x99\xA5 \xF0\x9F\x8E\x89",
                                            "Gr\xC3\xBC\xC3\x9F"
                                            "e \xE2\x99\xA5 \xF0\x9F\x8E\x89"},
        {"b(1).pdf", "b(1).pdf"},
        {"", "Banner"}}) {
    support::TemporaryDirectory dir;
    PictureRequest request = Request(PictureFormat::kPdf);
    request.title = title;
    support::WriteFile(dir / "b.pdf", Drawn(request));
    const support::ProgramResult info =
        support::RunProgram({"/usr/bin/pdfinfo", "-enc", "UTF-8", dir / "b.pdf"});
    EXPECT_NE(info.output.find("Title:           " + shown + "\n"), std::string::npos)
        << info.output;
  }
}

// A hand-made banner file of 20,000 letters, no two alike, is drawn whole in each format: each
// letter is a form (PDF) or a symbol (SVG) of its own.
TEST(DrawPicture, DrawsTwentyThousandDistinctLetters) {
  std::vector<Bytes> lines;
  for (int letter = 0; letter < 20000; ++letter) {
    Bytes line;
    for (int bit = 0; bit < 15; ++bit) line += (letter >> bit) & 1 ? '#' : ' ';
    lines.push_back("#" + line);
    lines.emplace_back();
  }
  PictureRequest request = Request(PictureFormat::kPdf);
  request.banner = BannerLetters::Of(lines);
  ASSERT_EQ(request.banner.Letters().size(), 20000u);
  support::TemporaryDirectory dir;
  support::WriteFile(dir / "b.pdf", Drawn(request));
  if (::access("/usr/bin/pdfinfo", X_OK) == 0) {
    const support::ProgramResult info = support::RunProgram({"/usr/bin/pdfinfo", dir / "b.pdf"});
    EXPECT_EQ(info.exitStatus, 0) << info.output;
  }
  request.format = PictureFormat::kSvg;
  support::WriteFile(dir / "b.svg", Drawn(request));
  if (::access("/usr/bin/xmllint", X_OK) == 0) {
    const support::ProgramResult lint =
        support::RunProgram({"/usr/bin/xmllint", "--noout", "--huge", dir / "b.svg"});
    EXPECT_EQ(lint.exitStatus, 0) << lint.output.substr(0, 500);
  }
  request.format = PictureFormat::kPng;
  request.dpi = 10;
  EXPECT_TRUE(Drawn(request).starts_with("\x89PNG"));
}

struct PaperCase {
  const char* name;
  std::optional<std::string> papersize;  // none: not set
  const char* paperFile;                 // what PAPERCONF's file holds
  const char* mediaBox;
};

class DefaultPaper : public testing::TestWithParam<PaperCase> {};

// The system's paper, as libpaper finds it: PAPERSIZE, and when that is not set or set to
// nothing, the paper file.
TEST_P(DefaultPaper, IsTheOneTheSystemNames) {
  const PaperCase& c = GetParam();
  support::TemporaryDirectory dir;
  const std::string file = dir / "papersize";
  support::WriteFile(file, c.paperFile);
  const support::ScopedEnv conf("PAPERCONF", file);
  const support::ScopedEnv size("PAPERSIZE", c.papersize);
  PictureRequest request = Request(PictureFormat::kPdf);
  request.defaultPaper = true;
  const std::string pdf = Drawn(request);
  EXPECT_NE(pdf.find(c.mediaBox), std::string::npos) << pdf.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DefaultPaper,
    testing::Values(PaperCase{"FromTheFile", std::nullopt, "a5\n", "/MediaBox [0 0 419.5"},
                    PaperCase{"SetToNothing", "", "# the paper\n\n  a6\n", "/MediaBox [0 0 297.6"},
                    PaperCase{"Named", "letter", "a5\n", "/MediaBox [0 0 612 792]"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
