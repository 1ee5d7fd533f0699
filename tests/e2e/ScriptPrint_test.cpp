// The scripting mode's printing, against a scheduler of the test's own with the queues people
// have: what reached each queue (its format; a PDF's pages and where its ink lies, rendered by
// poppler; a text filter's pages; a raw queue's bytes), what was said, and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e/PictureFiles.h"
#include "e2e/ScriptProcess.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/SchedulerSuite.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::ReadFile;
using support::ScriptEnd;
using support::TemporaryDirectory;

// What a queue should have been given.
enum class Reached {
  kNothing,  // no job
  kPdf,      // a PDF laid out on the queue's media, inside what it prints
  kText,     // text, for a filter
  kBanFile,  // the banner file's own bytes
};

// A sheet in points and what its printer cannot print at each edge.
struct Sheet {
  double width, length;
  // The four margins are given in the order left, right, top, bottom, which the brace lists below
  // rely on: kA5's last number, 40, is its deep foot margin.
  double left, right, top, bottom;
};

constexpr Sheet kA4Pdf{595, 842, 12, 12, 12, 12};  // the test's PDF printers' ImageableArea
constexpr Sheet kLetterPs{612, 792, 12, 12, 12, 12};
constexpr Sheet kA4Ps{595, 842, 12, 12, 12, 12};
constexpr Sheet kLabel{81, 252, 4, 4, 4, 4};
constexpr Sheet kA5{420, 595, 18, 18, 18, 40};
// With no margins the edge checks only hold the ink to the sheet itself, give or take a point; the
// centring check still sets aside 18 points at each side.
constexpr Sheet kCupsPdfA4{595, 842, 0, 0, 0, 0};

// One row of the table. The rows use designated initializers, which C++ wants in the order of
// declaration, so a field added here must be named at the same place in the rows. Fields left out
// take the defaults, which stand for a run that exits with 0 and of which nothing more is checked.
struct QueueCase {
  const char* name;
  const char* queue;                   // the queue the job goes to (-d), "" for the default
  std::vector<std::string> args = {};  // before the text
  // A setUp command that fails ends the test before the program is run. What it changes in the
  // scheduler itself, such as a stopped queue, needs its opposite in tearDown; what lpoptions
  // stores goes with the case's own home.
  std::vector<std::vector<std::string>> setUp = {};  // CUPS commands run first, as the client
  std::vector<std::vector<std::string>> tearDown = {};
  Reached reached = Reached::kNothing;
  // Needed by every row that expects kPdf: the test body dereferences it there without asking
  // whether it is set.
  std::optional<Sheet> sheet = std::nullopt;  // a PDF's: its sheet and printable area
  int pages = 0;                              // a PDF's pages; 0: not counted
  int textPages = 0;                          // the text-only printer's pages; 0: not read
  int status = 0;
  // Each search starts where the last match ended, so two entries cannot be met by the same words
  // and a reversed order fails.
  std::vector<std::string> said = {};  // each said on standard error, in order
  std::vector<std::string> notSaid = {};
  bool socket = false;  // the scheduler reached through its socket
  bool noScheduler = false;
  std::string text = "ABCDEFGHIJ";
};

// A scheduler of the suite's own, and a scratch directory and home of each test's own.
class Printing : public support::SchedulerSuite {
 protected:
  void SetUp() override {
    // A non-empty why_ is the reason for skipping. GTEST_SKIP returns from SetUp, so the home is
    // not made and the body does not run, but TearDown is still called.
    if (!why_.empty()) GTEST_SKIP() << why_;
    if (!support::HasTool(support::kPdfInfo) || !support::HasTool(support::kPdfToPpm)) {
      GTEST_SKIP() << "no poppler-utils";
    }
    // home_ is only a path until here. A fresh, empty home for each test keeps the options that
    // one case stores with lpoptions from changing the next case's job.
    std::filesystem::create_directories(home_);
  }

  // The client's environment: the test's scheduler, a home of the case's own.
  support::EnvChanges Client(const QueueCase& c) const {
    support::EnvChanges env = scheduler_->Client(c.queue, std::string(c.queue).empty());
    // An empty queue name is the default destination's case. The environment is then made for
    // pdfA4, the queue the test body also takes an empty name to mean.
    if (std::string(c.queue).empty()) env = scheduler_->Client("pdfA4", true);
    env.push_back("HOME=" + home_.string());
    env.push_back("TMPDIR=" + scratch_.Path().string());
    if (c.socket) env.push_back("CUPS_SERVER=" + scheduler_->Socket());
    // Nothing here makes no.sock, so a client sent to it finds no socket to connect to.
    if (c.noScheduler) env.push_back("CUPS_SERVER=" + (scratch_.Path() / "no.sock").string());
    return env;
  }

  // How many documents the scheduler has kept: one more once a job has reached it.
  static std::size_t Documents() {
    // CUPS names a job's document files with a leading d and its control files with a leading c,
    // so the first letter tells them apart. The comparison adds 1 or 0 to the count for each
    // entry.
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*dir_ / "spool")) {
      count += entry.path().filename().string().starts_with("d");
    }
    return count;
  }

  // Must stay declared before home_: members are initialised in the order of declaration, and
  // home_ is built from this directory's path.
  TemporaryDirectory scratch_;
  const std::filesystem::path home_ = scratch_.Path() / "home";
};

// The ink of a page rendered at 72 dpi (a pixel a point): its rows and columns that hold any.
struct Ink {
  // Rows and columns count from 0, so -1 can mean no ink. InkOf sets all four at the first inked
  // pixel, which is why Any needs to look at top alone.
  int top = -1, bottom = -1, left = -1, right = -1;
  bool Any() const { return top >= 0; }
};

// Looks at rows 0 to lastRow, both included, and no further than the page's own last row. The
// caller passes a smaller lastRow to leave the page number at the foot out.
Ink InkOf(const support::GreyPage& page, int lastRow) {
  Ink ink;
  for (int y = 0; y <= std::min(lastRow, page.height - 1); ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (!page.Ink(x, y)) continue;
      // Rows are read from the top down, so the first one with ink is the top and whichever was
      // inked last is the bottom.
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      // The -1 has to be replaced at the first pixel, as a plain min would keep it for good; max
      // has no such trouble, since any column is greater than -1.
      ink.left = ink.left < 0 ? x : std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

// Every page's ink inside what the printer prints, page number included, and the letters
// centred across what it prints.
void ExpectInsidePrintable(const std::filesystem::path& pdf, const Sheet& sheet) {
  // At 72 dpi a pixel is a point, so the rendered pixels compare with the sheet's numbers without
  // scaling. The assertions in this helper return from the helper only; the calling test goes on.
  const std::vector<support::GreyPage> pages = support::RenderPages(pdf, 72);
  ASSERT_FALSE(pages.empty());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const support::GreyPage& page = pages[i];
    // The slack allows for rounding: an A4 page of 595.276 x 841.89 points is held against 595 x
    // 842.
    EXPECT_NEAR(page.width, sheet.width, 1.5) << "page " << i + 1;
    EXPECT_NEAR(page.height, sheet.length, 1.5) << "page " << i + 1;
    const Ink all = InkOf(page, page.height - 1);
    ASSERT_TRUE(all.Any()) << "page " << i + 1 << " is blank";
    // Each edge gets one point of slack. For the A5 printer ink may start at row 17 and must end
    // by row 595 - 40 + 1 = 556.
    EXPECT_GE(all.top, sheet.top - 1) << "page " << i + 1;
    EXPECT_LE(all.bottom, sheet.length - sheet.bottom + 1) << "page " << i + 1;
    EXPECT_GE(all.left, sheet.left - 1) << "page " << i + 1;
    EXPECT_LE(all.right, sheet.width - sheet.right + 1) << "page " << i + 1;
    // The letters alone: above the band of the page number.
    const Ink letters =
        InkOf(page, static_cast<int>(sheet.length - std::max(36.0, sheet.bottom + 22)));
    // The letters are those above the page number's band: on the A5 sheet rows down to 595 -
    // max(36, 40 + 22) = 533, on A4 down to 842 - 36 = 806. The room at each side is measured from
    // the printer's margin or from 18 points, whichever is greater, so a printer with unequal side
    // margins has its letters centred between them and not on the sheet.
    const double leftRoom = letters.left - std::max(18.0, sheet.left);
    // letters.right is the index of the last inked column, so the ink ends one further on. On a
    // 595 point sheet with 12 point margins, ink in columns 100 to 494 leaves 100 - 18 = 82 on the
    // left and 595 - 18 - 495 = 82 on the right.
    const double rightRoom = sheet.width - std::max(18.0, sheet.right) - (letters.right + 1);
    EXPECT_NEAR(leftRoom, rightRoom, 2.5) << "page " << i + 1 << " not centred";
  }
}

// What a text-only printer's filter printed: its pages (ended by form feeds) hold whole letters,
// each a run of eight lines of ink at scale 1 (letters all ink), centred on its 80 columns.
void ExpectWholeLettersCentred(const std::string& printed, int pages) {
  // Splits the output at form feeds, then each sheet at line feeds, counting inked lines into runs
  // and widening left and right as it goes. The count of sheets with ink is compared at the end.
  int page = 0;
  std::size_t start = 0;
  while (start < printed.size()) {
    std::size_t end = printed.find('\f', start);
    // The last sheet may lack its form feed; it then reaches to the end of the text, and start
    // passes the size, which ends the loop.
    if (end == std::string::npos) end = printed.size();
    const std::string sheet = printed.substr(start, end - start);
    start = end + 1;
    // A sheet without ink, such as the empty piece a filter may leave around a form feed, is not
    // counted as a page.
    if (sheet.find('#') == std::string::npos) continue;
    ++page;
    int run = 0;
    // Starting values that any inked line replaces: left can only shrink from 80 and right only
    // grow from 0. right is one past the last inked column, hence the + 1 below.
    std::size_t left = 80, right = 0;
    std::size_t lineStart = 0;
    // The test is <= so that the empty piece after a final line feed is read as a blank line too
    // and closes the run before it. The loop ends by the break at the piece that reaches the
    // sheet's end.
    while (lineStart <= sheet.size()) {
      std::size_t lineEnd = sheet.find('\n', lineStart);
      if (lineEnd == std::string::npos) lineEnd = sheet.size();
      std::string line = sheet.substr(lineStart, lineEnd - lineStart);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lineStart = lineEnd + 1;
      const std::size_t first = line.find('#');
      if (first != std::string::npos) {
        ++run;
        left = std::min(left, first);
        right = std::max(right, line.find_last_of('#') + 1);
      } else {
        // Blank lines follow one another, so only the first after a run has anything to check. A
        // run of 16 fails as a cut one does: two letters must have a blank line between them.
        if (run != 0) {
          EXPECT_EQ(run, 8) << "a letter cut on page " << page;
        }
        run = 0;
      }
      if (lineEnd == sheet.size()) break;
    }
    // A sheet may end on an inked line, with no blank line after it to close the run, so the last
    // run is checked here.
    if (run != 0) {
      EXPECT_EQ(run, 8) << "a letter cut at the foot of page " << page;
    }
    // These are unsigned numbers, so the smaller is taken from the larger; a plain difference
    // would wrap below zero. Ink in columns 28 to 51 gives left 28 and right 52, so 28 blank
    // columns on each side. One column of difference is allowed, as an odd remainder cannot be
    // halved.
    EXPECT_LE(left > 80 - right ? left - (80 - right) : (80 - right) - left, 1u)
        << "page " << page << " not centred: " << left << " blank columns on the left, "
        << 80 - right << " on the right";
  }
  EXPECT_EQ(page, pages);
}

// Reads the number after pdfinfo's "Pages:", 6 characters long; atoi skips the blanks in between.
// Without that line the result is -1, which equals no expected count, so a file pdfinfo cannot
// read fails the comparison.
int PdfPages(const std::filesystem::path& pdf) {
  const support::ProgramResult info = support::RunProgram({support::kPdfInfo, pdf.string()});
  const std::size_t at = info.output.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.output.c_str() + at + 6);
}

class Queues : public Printing, public testing::WithParamInterface<QueueCase> {
 protected:
  // Runs after a failed or skipped body as well, so a queue that a case stopped or closed is put
  // back for the tests that share the scheduler. After a skipped SetUp there may be no scheduler
  // to run a command with, hence the guard.
  void TearDown() override {
    if (scheduler_ == nullptr || !why_.empty()) return;
    for (const auto& command : GetParam().tearDown) scheduler_->Run(command);
  }
};

// Runs the row's commands, then the program, then checks from the outside in: exit status, what
// was said, how many documents arrived, and last the document itself according to what the row
// expects.
TEST_P(Queues, ReachTheQueueAsItPrintsThem) {
  const QueueCase& c = GetParam();
  if (!scheduler_->HasQueue(c.queue)) GTEST_SKIP() << "no driver here for " << c.queue;
  const support::EnvChanges env = Client(c);
  for (const auto& command : c.setUp) {
    // The commands get the very environment the program gets next, HOME included, so the options
    // lpoptions stores are those of the same client.
    ASSERT_TRUE(support::RunProgram(command, env).exitStatus == 0) << command.front();
  }
  // Counted after setUp and before the run, so that the difference is what the run alone sent.
  const std::size_t before = Documents();
  std::vector<std::string> args = c.args;
  // The row with no queue name gets no -d; it asks for printing with its own -p and leaves the
  // destination to the environment.
  if (!std::string(c.queue).empty()) args.insert(args.begin(), {"-d", c.queue});
  // Scale 1 and the # fill are what the checks below count on: runs of eight lines, and # as the
  // only ink they look for. They come after the row's options, with the text last.
  args.insert(args.end(), {"-s1", "-f", "#", c.text});
  const ScriptEnd end = support::RunScriptProcess({.args = args, .env = env});

  EXPECT_EQ(end.status, c.status) << end.err;
  EXPECT_EQ(end.out, "") << "standard output is the banner's, and no banner was asked for";
  std::size_t from = 0;
  for (const std::string& words : c.said) {
    const std::size_t at = end.err.find(words, from);
    EXPECT_NE(at, std::string::npos) << "not said, or out of order: " << words << "\n" << end.err;
    // After a miss the search goes on from the same place, so one missing message does not make
    // the later ones fail with it.
    if (at != std::string::npos) from = at + words.size();
  }
  for (const std::string& words : c.notSaid) {
    EXPECT_EQ(end.err.find(words), std::string::npos) << words << "\n" << end.err;
  }
  // Every line is ours.
  for (std::size_t at = 0; at < end.err.size(); at = end.err.find('\n', at) + 1) {
    EXPECT_EQ(end.err.compare(at, 9, "orivane: "), 0) << end.err;
    // The last line may lack its line feed. find then gives npos, and npos + 1 is 0, so without
    // this break the loop would start again at the first line and not end.
    if (end.err.find('\n', at) == std::string::npos) break;
  }
  if (c.reached == Reached::kNothing) {
    EXPECT_EQ(Documents(), before) << "a job reached the scheduler";
    return;
  }
  // Exactly one more document: this is what makes LastDocument below the one this run sent. It is
  // an assertion because the checks that follow mean nothing for another job's document.
  ASSERT_EQ(Documents(), before + 1) << end.err;
  const std::string queue = std::string(c.queue).empty() ? "pdfA4" : c.queue;
  const std::string document = scheduler_->LastDocument();
  const std::filesystem::path pdf = scratch_.Path() / "reached.pdf";
  switch (c.reached) {
    case Reached::kPdf: {
      ASSERT_TRUE(document.starts_with("%PDF-")) << document.substr(0, 40);
      // The poppler tools read a file, so the document is written out under the test's scratch
      // directory first.
      support::WriteFile(pdf, document);
      if (c.pages > 0) {
        EXPECT_EQ(PdfPages(pdf), c.pages);
      }
      ExpectInsidePrintable(pdf, *c.sheet);
      break;
    }
    case Reached::kText:
      EXPECT_FALSE(document.starts_with("%PDF-"));
      // At scale 1 a dot is three characters wide, so one dot of ink is enough to give three fill
      // characters in a row.
      EXPECT_NE(document.find("###"), std::string::npos) << document.substr(0, 200);
      EXPECT_EQ(document.find('\r'), std::string::npos) << "text ends its lines with LF";
      if (c.textPages > 0) {
        // The program is done once the job is handed over, while the filter prints later. The
        // device's file is whole only when the queue is idle, so it is not read before.
        ASSERT_TRUE(scheduler_->WaitUntilIdle(queue));
        ExpectWholeLettersCentred(ReadFile(scheduler_->Device(queue)), c.textPages);
      }
      break;
    case Reached::kBanFile: {
      const std::filesystem::path ban = scratch_.Path() / "X.BAN";
      // A second run writes the same banner to a file, and the two are compared byte for byte. Its
      // scale, fill and text must stay the same as those of the printing run above.
      const ScriptEnd made =
          support::RunScriptProcess({.args = {"-s1", "-f", "#", "-o", ban.string(), c.text}});
      ASSERT_EQ(made.status, 0) << made.err;
      EXPECT_EQ(document, ReadFile(ban)) << "a raw queue gets the banner file's bytes";
      break;
    }
    // Handled by the return before the switch; the label is here so that every value of Reached
    // has its case.
    case Reached::kNothing:
      break;
  }
}

// The text after -r is the reason CUPS keeps with the queue; the Stopped row expects the same
// words at the end of the program's message, so the two change together.
const std::vector<std::string> kStopped{"/usr/sbin/cupsdisable", "-r", "paper jam in tray 2",
                                        "pdfA4"};
const std::vector<std::string> kStart{"/usr/sbin/cupsenable", "pdfA4"};
// Unlike a stopped queue, which still takes jobs and holds them, a rejecting one takes none: its
// row expects a failure and no document. The reason after -r comes back in the message here too.
const std::vector<std::string> kReject{"/usr/sbin/cupsreject", "-r", "the tray is out",
                                       "pdfLetter"};
const std::vector<std::string> kAccept{"/usr/sbin/cupsaccept", "pdfLetter"};

// Letters whose every dot is ink, so that each is eight lines of ink then its empty line.
const std::string kBlocks = "\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588";

// Gives the command that stores a default option for one queue on the client's side. The queue on
// the scheduler stays as it is, so rows that use this need no tearDown.
std::vector<std::string> UserOption(const std::string& queue, const std::string& option) {
  return {"/usr/bin/lpoptions", "-p", queue, "-o", option};
}

// Ten letters at scale 1: five a page of A4 or Letter at 1/6 inch (64 or 60 lines between half-inch
// margins), four of the A5 printer's, whose foot margin leaves 41.
INSTANTIATE_TEST_SUITE_P(
    Table, Queues,
    testing::Values(
        QueueCase{.name = "CupsPdf",
                  .queue = "cupspdf",
                  .reached = Reached::kPdf,
                  .sheet = kCupsPdfA4,
                  .pages = 2,
                  .said = {"orivane: sent to cupspdf as job cupspdf-"}},
        QueueCase{.name = "GenericPostScript",
                  .queue = "postscript",
                  .reached = Reached::kPdf,
                  .sheet = kLetterPs,
                  .pages = 2,
                  .said = {"orivane: sent to postscript as job postscript-"}},
        QueueCase{.name = "TextOnly",
                  .queue = "textonly",
                  .reached = Reached::kText,
                  .textPages = 2,
                  .said = {"orivane: sent to textonly as job textonly-"},
                  .text = kBlocks},
        QueueCase{.name = "RawFileDevice",
                  .queue = "raw",
                  .reached = Reached::kBanFile,
                  .said = {"orivane: sent to raw as job raw-"}},
        QueueCase{.name = "LabelPrinter",
                  .queue = "label",
                  .reached = Reached::kPdf,
                  .sheet = kLabel,
                  .said = {"orivane: sent to label as job label-"}},
        QueueCase{.name = "A5WithAWideFoot",
                  .queue = "a5",
                  .reached = Reached::kPdf,
                  .sheet = kA5,
                  .pages = 3,
                  .said = {"orivane: sent to a5 as job a5-"}},
        QueueCase{.name = "ClassOfTheA5",
                  .queue = "klass",
                  .reached = Reached::kPdf,
                  .sheet = kA5,
                  .pages = 3,
                  .said = {"orivane: sent to klass as job klass-"}},
        QueueCase{.name = "TheDefaultDestination",
                  .queue = "",
                  .args = {"-p"},
                  .reached = Reached::kPdf,
                  .sheet = kA4Pdf,
                  .pages = 2,
                  .said = {"orivane: sent to pdfA4 as job pdfA4-"}},
        QueueCase{.name = "UsersLandscape",
                  .queue = "pdfA4",
                  .setUp = {UserOption("pdfA4", "landscape")},
                  .reached = Reached::kPdf,
                  .sheet = kA4Pdf,
                  .pages = 2,
                  .said = {"orivane: pdfA4 is set to print landscape; the banner is printed "
                           "portrait, as it is drawn",
                           "orivane: sent to pdfA4 as job pdfA4-"}},
        // The layout and the warning read landscape alike: NO, in any case, is portrait.
        QueueCase{.name = "UsersPortraitInCapitals",
                  .queue = "pdfA4",
                  .setUp = {UserOption("pdfA4", "landscape=NO")},
                  .reached = Reached::kPdf,
                  .sheet = kA4Pdf,
                  .pages = 2,
                  .said = {"orivane: sent to pdfA4 as job pdfA4-"},
                  .notSaid = {"print landscape"}},
        QueueCase{.name = "UsersMedia",
                  .queue = "pdfA4",
                  .setUp = {UserOption("pdfA4", "media=Letter")},
                  .reached = Reached::kPdf,
                  .sheet = Sheet{612, 792, 12, 12, 12, 12},
                  .pages = 2},
        QueueCase{.name = "UsersRaw",
                  .queue = "pdfA4",
                  .setUp = {UserOption("pdfA4", "raw")},
                  .reached = Reached::kBanFile},
        QueueCase{.name = "UsersOutOfRangeMarginOnText",
                  .queue = "textonly",
                  .setUp = {UserOption("textonly", "page-left=9999")},
                  .reached = Reached::kText,
                  .textPages = 2,
                  .said = {"orivane: page-left=9999 is outside 0 to 40 columns; the job goes "
                           "without it",
                           "orivane: sent to textonly as job textonly-"},
                  .text = kBlocks},
        QueueCase{.name = "UsersOutOfRangePitchOnText",
                  .queue = "textonly",
                  .setUp = {UserOption("textonly", "cpi=0")},
                  .reached = Reached::kText,
                  .textPages = 2,
                  .said = {"orivane: cpi=0 is outside 1 to 100; the job goes without it",
                           "orivane: sent to textonly as job textonly-"},
                  .text = kBlocks},
        QueueCase{.name = "UsersOutOfRangePitchOnPdf",
                  .queue = "pdfA4",
                  .setUp = {UserOption("pdfA4", "cpi=0")},
                  .reached = Reached::kPdf,
                  .sheet = kA4Pdf,
                  .pages = 2,
                  .said = {"orivane: cpi=0 is outside 1 to 100; the job goes without it",
                           "orivane: sent to pdfA4 as job pdfA4-"}},
        QueueCase{.name = "Stopped",
                  .queue = "pdfA4",
                  .setUp = {kStopped},
                  .tearDown = {kStart},
                  .reached = Reached::kPdf,
                  .sheet = kA4Pdf,
                  .said = {"orivane: sent to pdfA4 as job pdfA4-",
                           "orivane: pdfA4 is stopped; the job is queued until it is started "
                           "again: paper jam in tray 2"}},
        QueueCase{.name = "Rejecting",
                  .queue = "pdfLetter",
                  .setUp = {kReject},
                  .tearDown = {kAccept},
                  .reached = Reached::kNothing,
                  .status = 1,
                  .said = {"orivane: pdfLetter is not accepting jobs: the tray is out",
                           "orivane: printing needs a running CUPS scheduler"},
                  .notSaid = {"sent to"}},
        QueueCase{.name = "NoScheduler",
                  .queue = "pdfA4",
                  .reached = Reached::kNothing,
                  .status = 1,
                  .said = {"orivane: no print scheduler is running (lpstat -r checks for one)",
                           "orivane: printing needs a running CUPS scheduler"},
                  .notSaid = {"No default destination", "lp:"},
                  .noScheduler = true},
        QueueCase{.name = "NoSuchPrinter",
                  .queue = "nosuch",
                  .reached = Reached::kNothing,
                  .status = 1,
                  .said = {"orivane: nosuch is no printer or class the scheduler knows"}},
        QueueCase{.name = "SchedulerThroughItsSocket",
                  .queue = "pdfA4",
                  .reached = Reached::kPdf,
                  .sheet = kA4Pdf,
                  .pages = 2,
                  .said = {"orivane: sent to pdfA4 as job pdfA4-"},
                  .socket = true},
        QueueCase{.name = "PaperTheQueueLists",
                  .queue = "postscript",
                  .args = {"--paper=a4"},
                  .reached = Reached::kPdf,
                  .sheet = kA4Ps,
                  .pages = 2,
                  .notSaid = {"does not list"}},
        QueueCase{
            .name = "PaperTheQueueDoesNotList",
            .queue = "a5",
            .args = {"--paper=a3"},
            .reached = Reached::kPdf,
            .sheet = kA5,
            .pages = 3,
            .said = {"orivane: a5 does not list the paper a3; the banner is laid out on its"}},
        QueueCase{.name = "PictureOptionsShapeThePrintedPdf",
                  .queue = "pdfA4",
                  .args = {"-p", "--solid", "--fit", "--copies=2"},
                  .reached = Reached::kPdf,
                  .sheet = kA4Pdf},
        QueueCase{.name = "TextAskedFor",
                  .queue = "pdfA4",
                  .args = {"-p", "--format=text"},
                  .reached = Reached::kText},
        QueueCase{.name = "AnyOptionTheQueueKnows",
                  .queue = "raw",
                  .args = {"--print-option=job-priority=10"},
                  .reached = Reached::kBanFile}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The route the environment asks for, over the queue's kind; --format=text over both.
struct RouteCase {
  const char* name;
  const char* queue;
  // The value for ORIVANE_PRINT_AS. With "" the variable is still passed, with nothing after the
  // equals sign, and the row expects the queue's own kind. One row writes TEXT in capitals and
  // expects the same as for text.
  const char* printAs;
  std::vector<std::string> args;
  // kPdf and kText have checks of their own in the test; any other value is checked as the banner
  // file.
  Reached reached;
};

class PrintRoutes : public Printing, public testing::WithParamInterface<RouteCase> {};

// The queue comes in through the client's environment alone: the arguments have -p but no -d. The
// documents are not counted here as they are in Queues, so the assertion on the exit status is
// what stands between a failed run and reading an earlier job's document.
TEST_P(PrintRoutes, FollowTheSettingThenTheQueue) {
  const RouteCase& c = GetParam();
  support::EnvChanges env = scheduler_->Client(c.queue);
  env.push_back("HOME=" + home_.string());
  env.push_back(std::string("ORIVANE_PRINT_AS=") + c.printAs);
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-p", "-f", "#", "Hi"});
  const ScriptEnd end = support::RunScriptProcess({.args = args, .env = env});
  ASSERT_EQ(end.status, 0) << end.err;
  const std::string document = scheduler_->LastDocument();
  switch (c.reached) {
    case Reached::kPdf:
      EXPECT_TRUE(document.starts_with("%PDF-")) << document.substr(0, 20);
      break;
    case Reached::kText:
      EXPECT_FALSE(document.starts_with("%PDF-"));
      // Text and the banner file hold the same banner; the line ends tell them apart. Text has LF
      // alone, so one CR anywhere would mean that the banner file's bytes were sent.
      EXPECT_EQ(document.find('\r'), std::string::npos);
      break;
    default:
      EXPECT_NE(document.find("\r\n"), std::string::npos);
      break;
  }
}

// By its own kind the raw queue gets the banner file and pdfA4 a PDF. The first four rows each
// expect something else, so none can pass with the setting or the option ignored; the last shows
// the queue's kind when neither asks for anything.
INSTANTIATE_TEST_SUITE_P(
    Settings, PrintRoutes,
    testing::Values(RouteCase{"PdfOnARawQueue", "raw", "pdf", {}, Reached::kPdf},
                    RouteCase{"TextOnARawQueue", "raw", "text", {}, Reached::kText},
                    RouteCase{"TextOnAPdfQueue", "pdfA4", "TEXT", {}, Reached::kText},
                    RouteCase{
                        "FormatTextBeatsPdf", "pdfA4", "pdf", {"--format=text"}, Reached::kText},
                    RouteCase{"UnsetIsTheQueuesKind", "raw", "", {}, Reached::kBanFile}),
    [](const auto& instance) { return std::string(instance.param.name); });

// -d PRINTER -o FILE writes the file laid out for that printer's paper and prints nothing; -p as
// well prints it too.
TEST_F(Printing, APrinterNamedWithAFileIsTheFilesPaper) {
  const std::filesystem::path preview = scratch_.Path() / "preview.pdf";
  const std::size_t before = Documents();
  // The same environment serves both runs, so -p is the only difference between them.
  support::EnvChanges env = scheduler_->Client("a5");
  const ScriptEnd end = support::RunScriptProcess(
      {.args = {"-d", "a5", "-o", preview.string(), "-s1", "-f", "#", "ABCDEFGHIJ"}, .env = env});
  ASSERT_EQ(end.status, 0) << end.err;
  // Even the "sent to" line would show here, so silence is a second sign that no job was made.
  EXPECT_EQ(end.err, "");
  EXPECT_EQ(Documents(), before) << "nothing printed";
  // Four letters fit a page of the A5 printer, so ten take 4 + 4 + 2. On A4 they would take two
  // pages, which shows that the file follows the printer named and not a default paper.
  EXPECT_EQ(PdfPages(preview), 3);
  ExpectInsidePrintable(preview, kA5);

  const ScriptEnd both = support::RunScriptProcess(
      {.args = {"-d", "a5", "-p", "-o", preview.string(), "-s1", "-f", "#", "ABCDEFGHIJ"},
       .env = env});
  ASSERT_EQ(both.status, 0) << both.err;
  // The count is still held against the one taken before the first run: one document for both runs
  // together.
  EXPECT_EQ(Documents(), before + 1);
  EXPECT_EQ(scheduler_->LastDocument().substr(0, 5), "%PDF-");
}

TEST_F(Printing, ListPrintersNamesEveryDestinationOnALine) {
  const ScriptEnd end =
      support::RunScriptProcess({.args = {"--list-printers"}, .env = scheduler_->Client("pdfA4")});
  ASSERT_EQ(end.status, 0) << end.err;
  for (const std::string queue : {"a5", "klass", "label", "pdfA4", "pdfLetter", "raw", "text"}) {
    // The line feed ties the match to the end of a line, so textonly does not pass for the queue
    // named text.
    EXPECT_NE(end.out.find(queue + "\n"), std::string::npos) << queue << " in\n" << end.out;
  }
  // The second run is sent to a socket path that this test does not create. The failure must leave
  // standard output empty, so that a script reading the list does not take the message for a
  // printer's name.
  const ScriptEnd none = support::RunScriptProcess(
      {.args = {"--list-printers"}, .env = {"CUPS_SERVER=" + (scratch_.Path() / "none").string()}});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("orivane: no print scheduler is running"), std::string::npos) << none.err;
}

// A scheduler that takes the connection and then answers nothing is given up within its bound.
TEST_F(Printing, ASchedulerThatDoesNotAnswerIsGivenUp) {
  // The socket is bound and listens, but accept is not called. The kernel completes the connection
  // from the backlog by itself, so the client connects and can send, then waits for a reply that
  // does not come.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (scratch_.Path() / "deaf.sock").string();
  // The path has to fit in sun_path with its ending zero. A longer one would be cut here, while
  // the client is given the whole path and would look for a different socket.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  // The steady clock does not jump when the system's time is set, so the measured span is the real
  // one.
  const auto start = std::chrono::steady_clock::now();
  // -p without -d leaves the choice to LPDEST. With a destination already named, the run cannot
  // end early for want of a default printer.
  const ScriptEnd end = support::RunScriptProcess(
      {.args = {"-p", "Hi"}, .env = {"CUPS_SERVER=" + path, "LPDEST=pdfA4"}});
  // Taken as soon as the run is over and before the listener is closed. The socket must stay open
  // during the whole run, or the client would see a broken connection and not a silent scheduler.
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(listener);
  EXPECT_EQ(end.status, 1) << end.err;
  EXPECT_NE(end.err.find("orivane: the print scheduler did not answer"), std::string::npos)
      << end.err;
  // Five seconds, and a little for a loaded machine.
  EXPECT_LT(took, std::chrono::seconds(8));
}

// The files the scheduler keeps of jobs, their documents as they come in included.
std::set<std::string> SpoolFiles(const std::filesystem::path& spool) {
  // A set compares as a whole, whatever order the directory gives its entries in. The names are
  // full paths, so files of the same name in spool and in tmp stay two entries.
  std::set<std::string> names;
  for (const std::filesystem::path& dir : {spool, spool / "tmp"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.insert(entry.path().string());
    }
  }
  return names;
}

// A signal while the document is on its way cancels the job, then ends the run by that signal.
// The scheduler is held still as the document begins to arrive, so the signal comes while the
// job is half sent, whatever the machine's speed; the queue is stopped, so nothing of it prints.
TEST_F(Printing, ASignalWhileSendingCancelsTheHalfSentJob) {
  // A stopped queue still accepts jobs, so the document is sent as usual while nothing is passed
  // on to the printer.
  const std::vector<std::string> stop{"/usr/sbin/cupsdisable", "pdfLetter"};
  ASSERT_TRUE(scheduler_->Run(stop, "pdfLetter"));
  // At scale 3 a letter takes 25 lines, so this banner is 32767 x 25 = 819175 lines long: a large
  // document, which gives the loop below time to see it arriving.
  const std::string text(32767, 'W');
  // Taken before the child is started, so that any difference seen later comes from its job.
  const std::set<std::string> before = SpoolFiles(*dir_ / "spool");
  // Standard error goes to a file, not a pipe: nobody reads while the test polls, and the words
  // are still there for the failure message after the child has died.
  const std::filesystem::path errors = scratch_.Path() / "errors";
  const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(err, 0);
  // Started without waiting for its end, as the test needs the process id to signal the run
  // midway. The test has to reap the child itself, on either of the two paths below.
  const support::Child child =
      support::StartChild({.argv = {ORIVANE_BINARY, "-d", "pdfLetter", "-s3", "-f", "#", text},
                           .env = scheduler_->Client("pdfLetter"),
                           .err = err});
  ::close(err);
  ASSERT_GT(child.pid, 0);
  // Until the scheduler has begun to take the document in, or the run has ended.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    // With WNOHANG this returns 0 at once while the child runs, and its id once it has ended. It
    // is reaped by that, so ended must keep the second waitpid from asking for it again.
    if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
      ended = true;
      break;
    }
    // Any change in the set will do, whether a control file or the beginning of a document in tmp.
    // There is no sleep in the loop, so that the change is seen while the document is still coming
    // in.
    if (SpoolFiles(*dir_ / "spool") != before) break;
  }
  if (!ended) {
    // The order matters. With the scheduler held, the child cannot finish sending before the
    // signal reaches it. The scheduler must go on before the wait below, since the child needs its
    // answers to cancel the job; waiting first could leave both standing still.
    scheduler_->Pause();
    ::kill(child.pid, SIGTERM);
    scheduler_->Resume();
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
  }
  // The run must have died of the signal itself: an exit with a status of its own does not pass,
  // and neither does a run that ended before it was signalled.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << "status " << status << ": " << ReadFile(errors);
  // The job is there, and finished without printing: cancelled.
  const support::ProgramResult all = support::RunProgram(
      {"/usr/bin/lpstat", "-W", "all", "-o", "pdfLetter"}, scheduler_->Client("pdfLetter"));
  // A cancelled job counts as completed for lpstat, so it is in the list of all and not in this
  // one. Both are needed: an empty list here would also come from a job that was never made.
  const support::ProgramResult waiting =
      support::RunProgram({"/usr/bin/lpstat", "-W", "not-completed", "-o", "pdfLetter"},
                          scheduler_->Client("pdfLetter"));
  EXPECT_NE(all.output.find("pdfLetter-"), std::string::npos) << all.output;
  EXPECT_EQ(waiting.output, "") << "the half-sent job waits to be printed";
  const std::vector<std::string> start{"/usr/sbin/cupsenable", "pdfLetter"};
  // The queue is started again, as the scheduler is shared by the suite's other tests.
  scheduler_->Run(start, "pdfLetter");
}

// Without the library, or with one that lacks what is used: said, and nothing else is done.
struct LibraryCase {
  const char* name;
  const char* folder;
  const char* said;
};

// Not built on Printing: the run is to fail before it needs a scheduler, so these cases run where
// none can be started.
class CupsLibraryMissing : public testing::TestWithParam<LibraryCase> {};

TEST_P(CupsLibraryMissing, IsSaidAndTheRunFails) {
  const LibraryCase& c = GetParam();
  // The loader looks in LD_LIBRARY_PATH before the system's own folders, so the stub is found
  // ahead of an installed libcups.
  const std::string folder = std::string(ORIVANE_CUPS_STUBS) + "/" + c.folder;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-p", "Hi"}, std::vector<std::string>{"--list-printers"}}) {
    const ScriptEnd end =
        support::RunScriptProcess({.args = args, .env = {"LD_LIBRARY_PATH=" + folder}});
    EXPECT_EQ(end.status, 1) << end.err;
    EXPECT_EQ(end.out, "");
    EXPECT_TRUE(end.err.starts_with("orivane: printing needs the CUPS client library (libcups2): "))
        << end.err;
    EXPECT_NE(end.err.find(c.said), std::string::npos) << end.err;
    // One line feed means one line: the failure is said once, with no second message about a
    // scheduler or a printer after it.
    EXPECT_EQ(std::count(end.err.begin(), end.err.end(), '\n'), 1) << end.err;
  }
}

// The first library loads but has no ippPort, so the fault shows when the function is looked up;
// the second cannot be loaded at all, and the message names libcups_stub_missing.so.
INSTANTIATE_TEST_SUITE_P(
    Stubs, CupsLibraryMissing,
    testing::Values(LibraryCase{"LacksAFunction", "lacking", "libcups.so.2 has no ippPort"},
                    LibraryCase{"CannotBeLoaded", "unloadable", "libcups_stub_missing.so"}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
