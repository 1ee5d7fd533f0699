// orivane-comspec against a real CUPS scheduler of the test's own. One queue copies what it is
// given to a file, so the text the spooler was handed can be read back; the others make PDF
// through the scheduler's own text filter, as a PDF printer does, on A4 and on Letter.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <thread>

#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

extern char** environ;

namespace orivane {
namespace {

using namespace std::chrono_literals;

const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";
constexpr char kCupsd[] = "/usr/sbin/cupsd";
constexpr char kPdfToText[] = "/usr/bin/pdftotext";
constexpr char kPdfInfo[] = "/usr/bin/pdfinfo";

std::string PpdHead(const std::string& model) {
  return "*PPD-Adobe: \"4.3\"\n"
         "*FormatVersion: \"4.3\"\n"
         "*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n"
         "*PCFileName: \"ORIVANE.PPD\"\n"
         "*Manufacturer: \"Orivane\"\n"
         "*Product: \"(" +
         model +
         ")\"\n"
         "*ModelName: \"" +
         model +
         "\"\n"
         "*ShortNickName: \"" +
         model +
         "\"\n"
         "*NickName: \"" +
         model +
         "\"\n"
         "*PSVersion: \"(3010.000) 0\"\n"
         "*LanguageLevel: \"3\"\n"
         "*ColorDevice: False\n"
         "*DefaultColorSpace: Gray\n"
         "*FileSystem: False\n"
         "*Throughput: \"1\"\n";
}

std::string PageSizes(const std::string& defaultSize) {
  return "*OpenUI *PageSize/Media Size: PickOne\n"
         "*DefaultPageSize: " +
         defaultSize +
         "\n"
         "*PageSize A4/A4: \"\"\n"
         "*PageSize Letter/Letter: \"\"\n"
         "*CloseUI: *PageSize\n"
         "*DefaultImageableArea: " +
         defaultSize +
         "\n"
         "*ImageableArea A4: \"12 12 583 830\"\n"
         "*ImageableArea Letter: \"12 12 600 780\"\n"
         "*DefaultPaperDimension: " +
         defaultSize +
         "\n"
         "*PaperDimension A4: \"595 842\"\n"
         "*PaperDimension Letter: \"612 792\"\n";
}

// Takes only plain text, and copies it to the device as it is.
const std::string kTextPpd = PpdHead("Orivane Text Printer") +
                             "*cupsFilter: \"text/plain 0 gziptoany\"\n" + PageSizes("Letter");

// Takes what the scheduler's filters make of a document as PDF, and writes that PDF.
std::string PdfPpd(const std::string& defaultSize) {
  return PpdHead("Orivane PDF Printer") +
         "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n" +
         PageSizes(defaultSize);
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A port on this machine that nothing listens on just now.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(probe);
  return port;
}

// A scheduler with every file of its own in one directory. It listens on a socket there and on
// a port of localhost: lpoptions reads a queue's driver options from the address the queue
// gives for itself, which is never the socket.
class PrivateScheduler {
 public:
  static constexpr const char* kQueues[] = {"text", "pdfA4", "pdfLetter"};

  explicit PrivateScheduler(const testing::TemporaryDirectory& dir) : dir_(dir), port_(FreePort()) {
    // The filters run as an unprivileged user and read the queue's PPD from here.
    ::chmod(dir.Path().c_str(), 0755);
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd", "home"}) {
      std::filesystem::create_directory(dir / sub);
    }
    testing::WriteFile(
        dir / "cupsd.conf",
        Lines({"LogLevel warn", "Listen " + Socket(), "Listen localhost:" + std::to_string(port_),
               "Browsing Off", "WebInterface No", "DefaultAuthType None", "<Policy default>",
               "<Limit All>", "Order deny,allow", "</Limit>", "</Policy>"}));
    testing::WriteFile(
        dir / "cups-files.conf",
        Lines({"ServerRoot " + dir.Path().string(), "RequestRoot " + dir / "spool",
               "TempDir " + dir / "spool/tmp", "CacheDir " + dir / "cache",
               "StateDir " + dir / "state", "ErrorLog " + dir / "log/error_log",
               "AccessLog " + dir / "log/access_log", "PageLog " + dir / "log/page_log",
               "Printcap " + dir / "printcap", "FileDevice Yes"}));
    std::string printers;
    for (const std::string queue : kQueues) {
      printers += Lines({"<Printer " + queue + ">", "DeviceURI file://" + Device(queue),
                         "State Idle", "Accepting Yes", "Shared No", "</Printer>"});
    }
    testing::WriteFile(dir / "printers.conf", printers);
    testing::WriteFile(dir / "ppd/text.ppd", kTextPpd);
    testing::WriteFile(dir / "ppd/pdfA4.ppd", PdfPpd("A4"));
    testing::WriteFile(dir / "ppd/pdfLetter.ppd", PdfPpd("Letter"));
  }
  ~PrivateScheduler() { Stop(); }
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  std::string Socket() const { return dir_ / "cups.sock"; }
  std::string Server() const { return "localhost:" + std::to_string(port_); }
  std::string Device(const std::string& queue) const { return dir_ / ("device-" + queue); }
  std::string Log() const { return testing::ReadFile(dir_ / "log/error_log"); }

  // What a client of this scheduler runs with: its address, the queue as the default, and a
  // home of its own, so no lpoptions of this machine's user comes in.
  // With `named` false the queue is not named, and the client finds its default as lp does.
  testing::EnvChanges Client(const std::string& queue, bool named = true) const {
    return {{"CUPS_SERVER", Server()},
            {"LPDEST", named ? std::optional<std::string>(queue) : std::nullopt},
            {"PRINTER", std::nullopt},
            {"HOME", dir_ / "home"}};
  }

  // Starts it in the foreground of its own process; false when it will not come up here.
  bool Start() {
    if (port_ == 0) return false;
    const std::string config = dir_ / "cupsd.conf";
    const std::string files = dir_ / "cups-files.conf";
    const std::string output = dir_ / "log/cupsd.out";
    std::vector<std::string> args{kCupsd, "-f", "-c", config, "-s", files};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int error = ::posix_spawn(&pid_, kCupsd, &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      pid_ = -1;
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;  // it gave up
        return false;
      }
      if (testing::RunProgram({"/usr/bin/lpstat", "-r"}, {{"CUPS_SERVER", Server()}}).output ==
          "scheduler is running\n") {
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // Waits for the queue to have finished every job; false when it has not in time.
  bool WaitUntilIdle(const std::string& queue) const {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      const testing::ProgramResult jobs =
          testing::RunProgram({"/usr/bin/lpstat", "-o", queue}, Client(queue));
      if (jobs.exitStatus == 0 && jobs.output.empty()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
  }

 private:
  const testing::TemporaryDirectory& dir_;
  int port_;
  pid_t pid_ = -1;
};

// A test with its own scheduler running, and the banner files in its directory.
class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kCupsd, X_OK) != 0) GTEST_SKIP() << "no CUPS scheduler at " << kCupsd;
    if (!scheduler_.Start()) {
      GTEST_SKIP() << "the CUPS scheduler could not start here; its log:\n"
                   << testing::ReadFile(dir_ / "log/cupsd.out") << scheduler_.Log();
    }
  }

  // PRINT through orivane-comspec to the queue, waited for to the end of the job.
  void Print(const std::string& file, const std::string& queue, bool named = true) {
    const testing::ProgramResult result = testing::RunProgram(
        {kComspec, "/C", "PRINT", file}, scheduler_.Client(queue, named), dir_.Path().string());
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    // lp's answer counts the text as the one file it is.
    ASSERT_NE(result.output.find("request id is " + queue + "-"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("(1 file(s))"), std::string::npos) << result.output;
    ASSERT_TRUE(scheduler_.WaitUntilIdle(queue)) << scheduler_.Log();
  }

  // The text of the PDF a queue wrote, page by page as pdftotext lays it out.
  std::vector<std::string> PdfPages(const std::string& queue) {
    EXPECT_EQ(::access(kPdfToText, X_OK), 0) << "no " << kPdfToText << ": install-deps test "
                                             << "installs poppler-utils";
    const std::string pdf = scheduler_.Device(queue);
    EXPECT_EQ(testing::ReadFile(pdf).substr(0, 5), "%PDF-") << scheduler_.Log();
    const testing::ProgramResult text = testing::RunProgram({kPdfToText, "-layout", pdf, "-"});
    EXPECT_EQ(text.exitStatus, 0) << text.output;
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t feed; (feed = text.output.find('\f', start)) != std::string::npos;) {
      pages.push_back(text.output.substr(start, feed - start));
      start = feed + 1;
    }
    return pages;
  }

  testing::TemporaryDirectory dir_;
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
  testing::WriteFile(dir_ / "X.BAN", kGlyphBanner);
  ASSERT_NO_FATAL_FAILURE(Print("X.BAN", "text"));
  EXPECT_EQ(testing::ReadFile(scheduler_.Device("text")), kGlyphText) << scheduler_.Log();
  EXPECT_EQ(testing::ReadFile(dir_ / "X.BAN"), kGlyphBanner);  // the file stays as it was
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
  testing::WriteFile(dir_ / "X.BAN", kGlyphBanner);
  ASSERT_NO_FATAL_FAILURE(Print("X.BAN", "pdfA4"));
  const std::string printed = Marks(PdfPages("pdfA4"));

  // The same glyphs, given to the spooler as UTF-8 by hand.
  testing::WriteFile(dir_ / "expected.txt", kGlyphText);
  ::unlink(scheduler_.Device("pdfA4").c_str());
  const testing::ProgramResult lp =
      testing::RunProgram({"/usr/bin/lp", "-o", "document-format=text/plain", "expected.txt"},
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

class PageBreaks : public Spooler, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageBreaks, FallBetweenLettersOnTheQueuesDefaultPage) {
  const PageCase& c = GetParam();
  constexpr int kLetters = 20;
  testing::WriteFile(dir_ / "B.BAN", FullBlockBanner(kLetters, c.scale));
  ASSERT_NO_FATAL_FAILURE(Print("B.BAN", c.queue));

  const testing::ProgramResult info = testing::RunProgram({kPdfInfo, scheduler_.Device(c.queue)});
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
    ::testing::Values(PageCase{"pdfA4", 1, "595 x 842"}, PageCase{"pdfA4", 2, "595 x 842"},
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

class UsersOptions : public Spooler, public ::testing::WithParamInterface<UserCase> {};

TEST_P(UsersOptions, AreKeptAndThePagesStillBreakBetweenLetters) {
  std::filesystem::create_directory(dir_ / "home/.cups");
  testing::WriteFile(dir_ / "home/.cups/lpoptions", GetParam().lpoptions);
  testing::WriteFile(dir_ / "B.BAN", FullBlockBanner(20, 3));
  ASSERT_NO_FATAL_FAILURE(Print("B.BAN", "pdfA4", GetParam().named));
  // Eight lines to the inch hold three letters of 25 lines on A4, where six hold two.
  const std::vector<int> counts = MarkedLinesPerPage(PdfPages("pdfA4"));
  EXPECT_EQ(counts, (std::vector<int>{72, 72, 72, 72, 72, 72, 48})) << Show(counts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsersOptions,
    ::testing::Values(
        // lpoptions -p pdfA4 -o lpi=8, printing with LPDEST=pdfA4.
        UserCase{"ForTheNamedQueue", "Dest pdfA4 lpi=8\n", true},
        // lpoptions -d pdfA4 and then -o lpi=8: the user's own default, found through lpstat.
        UserCase{"ForTheUsersDefault", "Default pdfA4 lpi=8\n", false}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
