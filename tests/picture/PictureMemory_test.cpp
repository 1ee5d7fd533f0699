// What a picture costs in memory: a long banner is drawn in memory flat in its length, and a
// drawing that runs out of memory says so instead of ending the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cp437/Cp437Bytes.h"
#include "picture/DrawPicture.h"
#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's shadow memory is more than any bound here
#else
constexpr bool kSanitized = false;
#endif

// Letters of every kind, as a text of that length would have them.
std::string LongText(std::size_t length) {
  const std::string letters = "The quick brown fox jumps over the lazy dog, 0123456789! ";
  std::string text;
  while (text.size() < length) text += letters;
  text.resize(length);
  return text;
}

struct MemoryCase {
  const char* name;
  std::vector<std::string> options;
  const char* file;
  const char* magic;
};

class LongestBanner : public testing::TestWithParam<MemoryCase> {};

// The longest banner the interactive run can make, 32767 characters at scale 3, drawn by the
// program under an address-space limit of 64 MB.
TEST_P(LongestBanner, IsDrawnIn64Megabytes) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit does not hold a sanitized program";
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
  const MemoryCase& c = GetParam();
  support::TemporaryDirectory dir;
  const std::string out = dir / c.file;
  std::vector<std::string> argv{"/usr/bin/prlimit", "--as=67108864", ORIVANE_BINARY, "-s", "3"};
  argv.insert(argv.end(), c.options.begin(), c.options.end());
  argv.insert(argv.end(), {"-o", out, LongText(32767)});
  const support::ProgramResult run = support::RunProgram(argv, {"PAPERSIZE=a4"});
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(support::ReadFile(out).starts_with(c.magic));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongestBanner,
    testing::Values(MemoryCase{"PdfPaged", {}, "b.pdf", "%PDF-"},
                    MemoryCase{"PdfStrip", {"--paper=strip"}, "b.pdf", "%PDF-"},
                    MemoryCase{"PdfSolid", {"--solid"}, "b.pdf", "%PDF-"},
                    MemoryCase{"Svg", {}, "b.svg", "<?xml"},
                    MemoryCase{"SvgSolid", {"--solid"}, "b.svg", "<?xml"},
                    // At scale 1 and 10 dpi, to be within a PNG's 1,000,000 rows.
                    MemoryCase{"Png", {"-s", "1", "--dpi=10"}, "b.png", "\x89PNG"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The banner file of those 32767 characters, 58 MB, read back and drawn under the same limit: it
// is read a piece at a time and kept as its distinct letters.
TEST(LongestBannerFile, IsDrawnIn64Megabytes) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit does not hold a sanitized program";
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
  support::TemporaryDirectory dir;
  const std::string ban = dir / "long.ban";
  const support::ProgramResult made =
      support::RunProgram({ORIVANE_BINARY, "-s", "3", "--format=ban", "-o", ban, LongText(32767)});
  ASSERT_EQ(made.exitStatus, 0) << made.output;
  for (const char* out : {"b.pdf", "b.svg"}) {
    const support::ProgramResult run = support::RunProgram(
        {"/usr/bin/prlimit", "--as=67108864", ORIVANE_BINARY, "--from=" + ban, "-o", dir / out},
        {"PAPERSIZE=a4"});
    EXPECT_EQ(run.exitStatus, 0) << out << ": " << run.output;
  }
}

// A drawing that needs more memory than the process may have ends with an outcome that says so,
// in a child whose address space is bounded just above what it holds already: the letter's one
// line of 40 MB is written as text twice its length.
TEST(DrawPicture, SaysItRanOutOfMemory) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit does not hold a sanitized program";
  PictureRequest request;
  request.banner = BannerLetters::Of({Bytes(40'000'000, '#')});
  request.solid = false;
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(sink, 0);
  {
    // The module loaded before the bound.
    PictureRequest small;
    small.banner = BannerLetters::Of({"#"});
    ASSERT_TRUE(DrawPicture(small, sink).drawn);
  }
  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe[0]);
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t bound =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::getpagesize()) + (50ul << 20);
    const rlimit limit{bound, bound};
    ::setrlimit(RLIMIT_AS, &limit);
    const PictureOutcome outcome = DrawPicture(request, sink);
    const char said = outcome.outOfMemory && !outcome.drawn && outcome.problem == "out of memory"
                          ? 'y'
                      : outcome.drawn ? 'd'
                                      : 'n';
    if (::write(pipe[1], &said, 1) != 1) ::_exit(3);
    ::_exit(0);
  }
  ::close(pipe[1]);
  char said = 0;
  const ssize_t got = ::read(pipe[0], &said, 1);
  ::close(pipe[0]);
  ::close(sink);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the drawing ended its process, signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  ASSERT_EQ(got, 1);
  EXPECT_EQ(said, 'y') << "d: drawn within the bound; n: another problem";
}

// Out of memory outside the drawing module too: a hand-made banner file of one 90 MB line is one
// letter, more than 64 MB of address space holds. The program says so and ends with status 1,
// and the file -o names is left as it was, with no part-file beside it.
TEST(LongBannerLine, OutOfMemoryIsSaidAndLeavesTheOldFile) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit does not hold a sanitized program";
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
  support::TemporaryDirectory dir;
  const std::string ban = dir / "line.ban";
  support::WriteFile(ban, std::string(90'000'000, '#'));
  const std::string out = dir / "b.pdf";
  support::WriteFile(out, "the old file\n");
  const support::ProgramResult run = support::RunProgram(
      {"/usr/bin/prlimit", "--as=67108864", ORIVANE_BINARY, "--from=" + ban, "-o", out},
      {"PAPERSIZE=a4"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.output, "orivane: out of memory\n");
  EXPECT_EQ(support::ReadFile(out), "the old file\n");
  std::size_t names = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++names;
  }
  EXPECT_EQ(names, 2u);
}

}  // namespace
}  // namespace orivane
