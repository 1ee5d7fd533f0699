/*
 * Runs BannerFile against the real file system and compares what lies on disk, byte for byte, with
 * what was handed over. The fixture enters a temporary directory, because the names opened here
 * are relative. A test opens a name, writes pieces and line ends, and often looks at the file
 * before it is closed; ErrorOf turns a thrown RunError into a number that can be compared. Other
 * tests bring about the failures: names and file types that are refused, a full disk, a size
 * limit. The last one checks the two errno translations directly, without a file.
 */
#include "engine/BannerFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/FileErrorNumbers.h"
#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"
#include "support/BannerTestSupport.h"
#include "support/BytesTesting.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

namespace fs = std::filesystem;
using support::FileSizeLimit;
using support::ReadBannerFile;
using support::ReadFile;
using support::TemporaryDirectory;
using support::WriteFile;

// The error number an operation raises, or 0 when it raises none.
template <typename Operation>
int ErrorOf(Operation operation) {
  // Only RunError is turned into a number. Another exception type passes through and fails the
  // test instead of being taken for 0.
  try {
    operation();
  } catch (const RunError& error) {
    return error.Number();
  }
  return 0;
}

class BannerFileTest : public testing::Test {
 protected:
  // Declared before `file`, so it is built first and destroyed last: the banner file is gone
  // before its directory.
  TemporaryDirectory dir{TemporaryDirectory::kMoveIn};
  BannerFile file;
};

TEST_F(BannerFileTest, CreatesTheUpperCaseNameAndEmptiesAnExistingFile) {
  { std::ofstream("OLD.BAN") << "earlier banner"; }
  // The request is in lower case and the existing file in upper case. Size 0 shows that the old
  // one was emptied, and the missing old.ban that no second file was made beside it.
  file.OpenBannerFile("old.ban");
  EXPECT_EQ(fs::file_size("OLD.BAN"), 0u);
  EXPECT_FALSE(fs::exists("old.ban"));
  file.CloseBannerFile();

  // The same object opens a second file after closing the first. The colon stays in the name as an
  // ordinary character.
  file.OpenBannerFile("new:1.ban");
  EXPECT_TRUE(fs::exists("NEW:1.BAN"));
}

TEST_F(BannerFileTest, EveryWriteIsInTheFileAtOnce) {
  file.OpenBannerFile("NOW.BAN");
  // The length is given because the piece holds a zero byte, which must reach the file like the
  // other three.
  file.WriteBanner(BytesView("ab\x00\xff", 4));
  // Read back while the file is still open, so bytes kept in a buffer until closing would fail
  // here.
  EXPECT_EQ(ReadBannerFile("NOW.BAN"), Bytes("ab\x00\xff", 4));
  file.EndBannerLine();
  EXPECT_EQ(ReadBannerFile("NOW.BAN"), Bytes("ab\x00\xff\r\n", 6));
  file.WriteBanner("");
  EXPECT_EQ(fs::file_size("NOW.BAN"), 6u);
  file.CloseBannerFile();
  EXPECT_EQ(fs::file_size("NOW.BAN"), 6u);  // closing adds nothing, no end-of-file byte
}

TEST_F(BannerFileTest, WritingWithNothingOpenIsError52AndClosingTwiceIsHarmless) {
  // With nothing open even an empty piece is an error, although on an open file it changes
  // nothing.
  EXPECT_EQ(ErrorOf([&] { file.WriteBanner("x"); }), errors::kBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { file.WriteBanner(""); }), errors::kBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { file.EndBannerLine(); }), errors::kBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { file.CloseBannerFile(); }), 0);

  file.OpenBannerFile("ONCE.BAN");
  file.CloseBannerFile();
  EXPECT_EQ(ErrorOf([&] { file.CloseBannerFile(); }), 0);
  EXPECT_EQ(ErrorOf([&] { file.EndBannerLine(); }), errors::kBadFileNumber);
}

// These refusals hold for root too, which is how CI runs.
TEST_F(BannerFileTest, AReadOnlyFileOfTheNameIsRefusedWith75AndKeptWhole) {
  { std::ofstream("KEEP.BAN") << "protected banner"; }
  // Mode 0444. The kernel lets root open such a file for writing all the same, so for root the
  // refusal has to come from the mode bits, not from a failed open.
  fs::permissions("KEEP.BAN",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("keep.ban"); }), errors::kAccessDenied);
  EXPECT_FALSE(file.IsOpen());
  // The refusal must come before the file is emptied; a check made after truncating would find no
  // text here.
  EXPECT_EQ(ReadFile("KEEP.BAN"), "protected banner");
}

TEST_F(BannerFileTest, ADirectoryOfTheNameRefusesTheCreateWith75) {
  fs::create_directory("TAKEN.BAN");
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("TAKEN.BAN"); }), errors::kAccessDenied);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(BannerFileTest, AVanishedDirectoryRefusesTheCreateWith76) {
  fs::create_directory("gone");
  fs::current_path("gone");
  // Linux lets the current directory be removed while the process stands in it. Creating a file
  // there then fails with ENOENT, which the table at the end maps to 76.
  fs::remove(dir.Path() / "gone");
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("X.BAN"); }), errors::kPathNotFound);
}

TEST_F(BannerFileTest, ANameCanOnlyMeanAFileInTheCurrentDirectory) {
  fs::create_directory("SUB");
  // SUB exists, so the number comes from the slash in the name and not from a directory that
  // cannot be found.
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("SUB/X.BAN"); }), errors::kPathNotFound);
  // Passed on as a C string, this name would end at its zero byte and create a file called A,
  // which the last check rules out.
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile(BytesView("A\0B.BAN", 7)); }), errors::kPathNotFound);
  EXPECT_TRUE(fs::is_empty("SUB"));
  EXPECT_FALSE(fs::exists("A"));
}

// A file system with one page of room, in a mount namespace of a child process of its own, so
// that nothing is left mounted whatever happens. Needs the right to mount (root, as CI runs).
TEST_F(BannerFileTest, AFullDiskIsError61AndKeepsWhatTheDiskTook) {
  // Expectations that fail in a forked child do not reach the parent's test result, so the child
  // sends plain numbers through a pipe and the parent judges them.
  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // -1 stays in place when a setup step is refused, and tells the parent to skip.
    int numbers[3] = {-1, -1, -1};
    // The order matters. Mounts are made private before the tmpfs is mounted, or it could spread
    // to the parent's namespace. The chdir comes last because the inherited current directory is
    // still the one underneath the new mount.
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=4k") == 0 &&
        ::chdir(dir.Path().c_str()) == 0) {
      BannerFile full;
      // Leaving without sending makes the parent's read return 0 instead of 12 bytes, so its
      // assertion fails instead of skipping.
      if (ErrorOf([&] { full.OpenBannerFile("FULL.BAN"); }) != 0) ::_exit(1);
      // 4096 of the 5000 bytes fit; the other 904 raise the error, and what was taken stays in the
      // file.
      numbers[0] = ErrorOf([&] { full.WriteBanner(Bytes(5000, 'x')); });  // cut short
      numbers[1] = ErrorOf([&] { full.EndBannerLine(); });                // no room at all
      numbers[2] = static_cast<int>(fs::file_size("FULL.BAN"));
    }
    // The child then leaves by _exit, so it neither goes on to gtest's other tests nor runs
    // destructors for objects the parent still uses.
    [[maybe_unused]] ssize_t sent = ::write(result[1], numbers, sizeof numbers);
    ::_exit(0);
  }
  ::close(result[1]);
  int numbers[3] = {-1, -1, -1};
  // The parent has closed its own write end first; otherwise a child that ended without sending
  // would leave this read waiting for good.
  ASSERT_EQ(::read(result[0], numbers, sizeof numbers), static_cast<ssize_t>(sizeof numbers));
  ::close(result[0]);
  ::waitpid(child, nullptr, 0);
  if (numbers[0] == -1) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(numbers[0], errors::kDiskFull);
  EXPECT_EQ(numbers[1], errors::kDiskFull);
  EXPECT_EQ(numbers[2], 4096);
}

// Only a plain file of the name is emptied and written. Anything else is refused as access
// denied (75) and left exactly as it was: a link must not let the run write outside the current
// directory (or into someone else's file), a FIFO must not hang the run.
struct NotAPlainFile {
  const char* name;
  // Puts something other than a plain file at ABC.BAN in the current directory; the directory is
  // passed in for link targets.
  std::function<void(const TemporaryDirectory&)> make;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const NotAPlainFile& c, std::ostream* out) { *out << c.name; }

// BannerFileTest is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BannerFileRefuses : public BannerFileTest,
                          public testing::WithParamInterface<NotAPlainFile> {};

TEST_P(BannerFileRefuses, WithError75AndLeavesItUntouched) {
  // What a link could reach: else.txt must keep its text, and new.txt, the target of the dangling
  // link, must not come into being.
  fs::create_directory("elsewhere");
  WriteFile("elsewhere/else.txt", "someone else's file");
  GetParam().make(dir);
  // symlink_status looks at the link itself, so a link replaced by a plain file would show as a
  // changed type.
  const auto before = fs::symlink_status("ABC.BAN").type();
  // Before links and FIFOs were refused, this open could block for good.
  ::alarm(10);
  // If the open blocks, SIGALRM ends the test program after ten seconds. Setting the alarm to 0
  // afterwards keeps it from striking a later test.
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("abc.ban"); }), errors::kAccessDenied);
  ::alarm(0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(fs::symlink_status("ABC.BAN").type(), before);
  EXPECT_EQ(ReadFile("elsewhere/else.txt"), "someone else's file");
  EXPECT_FALSE(fs::exists("elsewhere/new.txt"));
}

const NotAPlainFile kNotPlainFiles[] = {
    {"LinkToAFileElsewhere",
     [](const TemporaryDirectory& d) { fs::create_symlink(d / "elsewhere/else.txt", "ABC.BAN"); }},
    {"DanglingLink",
     [](const TemporaryDirectory& d) { fs::create_symlink(d / "elsewhere/new.txt", "ABC.BAN"); }},
    {"LinkToADevice",
     [](const TemporaryDirectory&) { fs::create_symlink("/dev/full", "ABC.BAN"); }},
    {"FifoWithoutAReader",
     [](const TemporaryDirectory&) { ASSERT_EQ(::mkfifo("ABC.BAN", 0666), 0); }},
    {"FifoWithAReader",
     [](const TemporaryDirectory&) {
       // With a reader present, opening the FIFO for writing would succeed even without blocking,
       // so only a look at the file type can refuse it. O_NONBLOCK lets the reader open before
       // there is a writer.
       ASSERT_EQ(::mkfifo("ABC.BAN", 0666), 0);
       // Left open for the rest of the test process: the reader must outlive the open.
       ASSERT_GE(::open("ABC.BAN", O_RDONLY | O_NONBLOCK | O_CLOEXEC), 0);
     }},
    {"Socket",
     [](const TemporaryDirectory&) {
       // bind creates the socket's entry in the directory, and closing the descriptor does not
       // remove it.
       const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strcpy(address.sun_path, "ABC.BAN");
       ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
       ::close(s);
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, BannerFileRefuses, testing::ValuesIn(kNotPlainFiles),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(BannerFileTest, AFileSizeLimitCutsTheWriteShortWith61AndKeepsWhatTheKernelTook) {
  file.OpenBannerFile("LIMIT.BAN");
  // Seven bytes are written under a limit of ten, so of the next six only "789" fits, and the line
  // end after that finds no room.
  FileSizeLimit limit(10);
  file.WriteBanner("0123456");
  EXPECT_EQ(ErrorOf([&] { file.WriteBanner("789ABC"); }), errors::kDiskFull);  // 3 bytes taken
  EXPECT_EQ(ErrorOf([&] { file.EndBannerLine(); }), errors::kDiskFull);        // none taken
  EXPECT_EQ(ReadFile("LIMIT.BAN"), "0123456789");
}

TEST(FileErrorNumbersTest, CreateAndWriteReadTheErrnoTheirOwnWay) {
  struct Case {
    int errnoValue;
    int onCreate;
    int onWrite;
  };
  // The same errno can mean different things: ENOSPC is 75 on create but 61 on write, ENOENT 76 on
  // create but 51 on write. From EROFS on both functions agree, and 0 gives 51 like EINVAL.
  const Case cases[] = {
      {EACCES, 75, 51}, {EISDIR, 75, 51}, {ENOSPC, 75, 61},    {EFBIG, 51, 61},
      {EDQUOT, 75, 61}, {ENOENT, 76, 51}, {ENOTDIR, 76, 51},   {EMFILE, 67, 51},
      {ENFILE, 67, 51}, {EROFS, 70, 70},  {ENOMEDIUM, 71, 71}, {EMEDIUMTYPE, 72, 72},
      {EIO, 57, 57},    {EINVAL, 51, 51}, {0, 51, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errnoValue);
    EXPECT_EQ(CreateErrorNumber(c.errnoValue), c.onCreate);
    EXPECT_EQ(WriteErrorNumber(c.errnoValue), c.onWrite);
  }
}

}  // namespace
}  // namespace orivane
