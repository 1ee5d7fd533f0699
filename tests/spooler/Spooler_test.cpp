// orivane-comspec's text route against a real CUPS scheduler of the test's own
// (support/PrivateScheduler.h): the text the spooler was handed, read back from the queue that
// copies it, and the PDF the others make of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/Files.h"
#include "support/PrivateScheduler.h"
#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::PrivateScheduler;

const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";
constexpr char kPdfToText[] = "/usr/bin/pdftotext";
constexpr char kPdfInfo[] = "/usr/bin/pdfinfo";

// A test with its own scheduler running, and the banner files in its directory.
class Spooler : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = scheduler_.WhyNotStarted(); !why.empty()) GTEST_SKIP() << why;
  }

  // PRINT through orivane-comspec to the queue as text (ORIVANE_PRINT_AS=text), waited for to
  // the end of the job.
  void Print(const std::string& file, const std::string& queue, bool named = true) {
    support::EnvChanges env = scheduler_.Client(queue, named);
    env.push_back("ORIVANE_PRINT_AS=text");
    const support::ProgramResult result =
        support::RunProgram({kComspec, "/C", "PRINT", file}, env, dir_.Path().string());
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    // The job's id, in our words, and nothing of another program's.
    ASSERT_NE(result.output.find("PRINT: sent to " + queue + " as job " + queue + "-"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("request id"), std::string::npos) << result.output;
    ASSERT_TRUE(scheduler_.WaitUntilIdle(queue)) << scheduler_.Log();
  }

  // The text of the PDF a queue wrote, page by page as pdftotext lays it out.
  std::vector<std::string> PdfPages(const std::string& queue) {
    EXPECT_EQ(::access(kPdfToText, X_OK), 0) << "no " << kPdfToText << ": install-deps test "
                                             << "installs poppler-utils";
    const std::string pdf = scheduler_.Device(queue);
    EXPECT_EQ(support::ReadFile(pdf).substr(0, 5), "%PDF-") << scheduler_.Log();
    const support::ProgramResult text = support::RunProgram({kPdfToText, "-layout", pdf, "-"});
    EXPECT_EQ(text.exitStatus, 0) << text.output;
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed; (feed = text.output.find('\f', start)) != std::string::npos;) {
      pages.push_back(text.output.substr(start, feed - start));
      start = feed + 1;
    }
    return pages;
  }

  support::TemporaryDirectory dir_;
  PrivateScheduler scheduler_{dir_};
};

// Fill characters and the glyphs of control bytes, as a banner file holds them, and the UTF-8
// the screen shows for them.
const std::string kGlyphBanner =
    std::string("\xDB\xB0\xB1\xB2\x01\x02\x09\x0A\x0C\x0D\x7F\x82", 12) + std::string("\0#", 2) +
    "\r\n\r\n";
const std::string kGlyphText =
    "\u2588\u2591\u2592\u2593\u263A\u263B\u25CB\u25D9\u2640\u266A\u2302\u00E9 #\n\n";

TEST_F(Spooler, HandsTheSchedulerUtf8PlainText) {
  support::WriteFile(dir_ / "X.BAN", kGlyphBanner);
  ASSERT_NO_FATAL_FAILURE(Print("X.BAN", "text"));
  EXPECT_EQ(support::ReadFile(scheduler_.Device("text")), kGlyphText) << scheduler_.Log();
  EXPECT_EQ(support::ReadFile(dir_ / "X.BAN"), kGlyphBanner);  // the file stays as it was
}

// Every character except blanks, in order: what two PDFs of one text have alike, however each
// was laid out. The font the filter embeds has no table back to Unicode, so pdftotext gives the
// font's own glyph numbers; the same glyph gives the same number.
std::string Marks(const std::vector<std::string>& pages) {
  std::string marks;
  for (const std::string& page : pages) {
    for (const char c : page) {
      if (static_cast<unsigned char>(c) > ' ') marks += c;
    }
  }
  return marks;
}

TEST_F(Spooler, ThePdfShowsTheGlyphsThatTheSameTextInUtf8Shows) {
  support::WriteFile(dir_ / "X.BAN", kGlyphBanner);
  ASSERT_NO_FATAL_FAILURE(Print("X.BAN", "pdfA4"));
  const std::string printed = Marks(PdfPages("pdfA4"));

  // The same glyphs, given to the spooler as UTF-8 by hand.
  support::WriteFile(dir_ / "expected.txt", kGlyphText);
  ::unlink(scheduler_.Device("pdfA4").c_str());
  const support::ProgramResult lp =
      support::RunProgram({"/usr/bin/lp", "-o", "document-format=text/plain", "expected.txt"},
                          scheduler_.Client("pdfA4"), dir_.Path().string());
  ASSERT_EQ(lp.exitStatus, 0) << lp.output;
  ASSERT_TRUE(scheduler_.WaitUntilIdle("pdfA4"));
  const std::string expected = Marks(PdfPages("pdfA4"));

  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(printed, expected);
}

// Twenty letters of the full block, as-entered, so that every line of a letter has marks and
// only the empty line between letters has none.
std::string FullBlockBanner(int letters, int scale) {
  const std::string dotLine = std::string(static_cast<std::size_t>((3 - scale) * 12), ' ') +
                              std::string(static_cast<std::size_t>(24 * scale), '\xDB') + "\r\n";
  std::string block;
  for (int line = 0; line < 8 * scale; ++line) block += dotLine;
  block += "\r\n";
  std::string banner;
  for (int letter = 0; letter < letters; ++letter) banner += block;
  return banner;
}

std::vector<int> MarkedLinesPerPage(const std::vector<std::string>& pages) {
  std::vector<int> counts;
  for (const std::string& page : pages) {
    int marked = 0;
    std::size_t start = 0;
    while (start < page.size()) {
      std::size_t end = page.find('\n', start);
      if (end == std::string::npos) end = page.size();
      if (page.find_first_not_of(' ', start) < end) ++marked;
      start = end + 1;
    }
    counts.push_back(marked);
  }
  return counts;
}

std::string Show(const std::vector<int>& counts) {
  std::string shown;
  for (const int count : counts) shown += std::to_string(count) + " ";
  return shown;
}

struct PageCase {
  const char* queue;
  int scale;
  const char* pageSize;  // as pdfinfo names it
};

class PageBreaks : public Spooler, public testing::WithParamInterface<PageCase> {};

TEST_P(PageBreaks, FallBetweenLettersOnTheQueuesDefaultPage) {
  const PageCase& c = GetParam();
  constexpr int kLetters = 20;
  support::WriteFile(dir_ / "B.BAN", FullBlockBanner(kLetters, c.scale));
  ASSERT_NO_FATAL_FAILURE(Print("B.BAN", c.queue));

  const support::ProgramResult info = support::RunProgram({kPdfInfo, scheduler_.Device(c.queue)});
  EXPECT_NE(info.output.find(c.pageSize), std::string::npos) << info.output;
  const std::vector<int> counts = MarkedLinesPerPage(PdfPages(c.queue));
  ASSERT_FALSE(counts.empty());
  const int letterLines = 8 * c.scale;
  int total = 0;
  for (const int count : counts) {
    EXPECT_EQ(count % letterLines, 0) << Show(counts);
    total += count;
  }
  // Every line is there, none wrapped: the lines fit across.
  EXPECT_EQ(total, kLetters * letterLines) << Show(counts);
  // Each page but the last is full: as many letters as the first.
  for (std::size_t page = 1; page + 1 < counts.size(); ++page) {
    EXPECT_EQ(counts[page], counts[0]) << Show(counts);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Queues, PageBreaks,
    testing::Values(PageCase{"pdfA4", 1, "595 x 842"}, PageCase{"pdfA4", 2, "595 x 842"},
                    PageCase{"pdfA4", 3, "595 x 842"}, PageCase{"pdfLetter", 1, "612 x 792"},
                    PageCase{"pdfLetter", 3, "612 x 792"}),
    [](const auto& instance) {
      return std::string(instance.param.queue) + "Scale" + std::to_string(instance.param.scale);
    });

struct UserCase {
  const char* name;
  const char* lpoptions;  // the user's file, as lpoptions writes it
  bool named;             // whether LPDEST names the queue
};

class UsersOptions : public Spooler, public testing::WithParamInterface<UserCase> {};

TEST_P(UsersOptions, AreKeptAndThePagesStillBreakBetweenLetters) {
  std::filesystem::create_directory(dir_ / "home/.cups");
  support::WriteFile(dir_ / "home/.cups/lpoptions", GetParam().lpoptions);
  support::WriteFile(dir_ / "B.BAN", FullBlockBanner(20, 3));
  ASSERT_NO_FATAL_FAILURE(Print("B.BAN", "pdfA4", GetParam().named));
  // Eight lines to the inch hold three letters of 25 lines on A4, where six hold two.
  const std::vector<int> counts = MarkedLinesPerPage(PdfPages("pdfA4"));
  EXPECT_EQ(counts, (std::vector<int>{72, 72, 72, 72, 72, 72, 48})) << Show(counts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsersOptions,
    testing::Values(
        // lpoptions -p pdfA4 -o lpi=8, printing with LPDEST=pdfA4.
        UserCase{"ForTheNamedQueue", "Dest pdfA4 lpi=8\n", true},
        // lpoptions -d pdfA4 and then -o lpi=8: the user's own default, found through lpstat.
        UserCase{"ForTheUsersDefault", "Default pdfA4 lpi=8\n", false}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
