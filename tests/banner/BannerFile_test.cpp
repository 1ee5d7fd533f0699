/*
 * Checks how a banner file is created, written and closed, using real files in a temporary current
 * directory. Failures are provoked through the file system itself, with a read-only file,
 * directories, a full device and a size limit. A helper turns the raised error into a plain number
 * that the tests can compare. A separate table pins the number for each errno, since creating and
 * writing can read the same errno differently.
 */
#include "banner/BannerFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "banner/BannerTestSupport.h"
#include "banner/FileErrorNumbers.h"
#include "console/ErrorNumbers.h"
#include "console/RunError.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::ReadFile;
using testing::TemporaryDirectory;

// The error number an operation raises, or 0 when it raises none.
template <typename Operation>
int ErrorOf(Operation operation) {
  // Only RunError becomes a number; any other exception passes through and fails the test.
  try {
    operation();
  } catch (const RunError& error) {
    return error.Number();
  }
  return 0;
}

class BannerFileTest : public ::testing::Test {
 protected:
  // Declared before the file, so the file object is destroyed before its directory is removed.
  TemporaryDirectory dir{TemporaryDirectory::kEnter};
  BannerFile file;
};

TEST_F(BannerFileTest, CreatesTheUpperCaseNameAndEmptiesAnExistingFile) {
  { std::ofstream("OLD.BAN") << "earlier banner"; }
  file.OpenBannerFile("old.ban");
  EXPECT_EQ(fs::file_size("OLD.BAN"), 0u);
  // Holds only on a file system that tells upper from lower case.
  EXPECT_FALSE(fs::exists("old.ban"));
  file.CloseBannerFile();

  file.OpenBannerFile("new:1.ban");
  // The colon stays in the name as an ordinary character and is not read as a drive.
  EXPECT_TRUE(fs::exists("NEW:1.BAN"));
}

TEST_F(BannerFileTest, EveryWriteIsInTheFileAtOnce) {
  file.OpenBannerFile("NOW.BAN");
  // The length is given because the zero byte would otherwise end the text after ab.
  file.WriteBanner(std::string_view("ab\x00\xff", 4));
  // Read while the file is still open, so bytes held back in a buffer would be missing here.
  EXPECT_EQ(ReadFile("NOW.BAN"), Bytes("ab\x00\xff", 4));
  file.EndBannerLine();
  EXPECT_EQ(ReadFile("NOW.BAN"), Bytes("ab\x00\xff\r\n", 6));
  file.WriteBanner("");
  EXPECT_EQ(fs::file_size("NOW.BAN"), 6u);
  file.CloseBannerFile();
  EXPECT_EQ(fs::file_size("NOW.BAN"), 6u);  // closing adds nothing, no end-of-file byte
}

TEST_F(BannerFileTest, WritingWithNothingOpenIsError52AndClosingTwiceIsHarmless) {
  EXPECT_EQ(ErrorOf([&] { file.WriteBanner("x"); }), errors::kBadFileNumber);
  // Even a text with nothing to write needs an open file.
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
  fs::permissions("KEEP.BAN",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("keep.ban"); }), errors::kAccessDenied);
  EXPECT_FALSE(file.IsOpen());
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
  // Linux lets the current directory be removed; a create in it then fails with ENOENT, which the
  // table below reads as 76.
  fs::remove(dir.Path() / "gone");
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("X.BAN"); }), errors::kPathNotFound);
}

TEST_F(BannerFileTest, ANameCanOnlyMeanAFileInTheCurrentDirectory) {
  fs::create_directory("SUB");
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile("SUB/X.BAN"); }), errors::kPathNotFound);
  // Seven bytes with a zero in second place: taken as a C string the name would shrink to A, which
  // must not appear.
  EXPECT_EQ(ErrorOf([&] { file.OpenBannerFile(std::string_view("A\0B.BAN", 7)); }),
            errors::kPathNotFound);
  EXPECT_TRUE(fs::is_empty("SUB"));
  EXPECT_FALSE(fs::exists("A"));
}

TEST_F(BannerFileTest, AFullDeviceIsError61) {
  fs::create_symlink("/dev/full", "FULL.BAN");
  // /dev/full opens normally and fails on writing with ENOSPC, so the error belongs to the write.
  file.OpenBannerFile("FULL.BAN");
  EXPECT_EQ(ErrorOf([&] { file.WriteBanner("x"); }), errors::kDiskFull);
  EXPECT_EQ(ErrorOf([&] { file.EndBannerLine(); }), errors::kDiskFull);
}

TEST_F(BannerFileTest, AFileSizeLimitCutsTheWriteShortWith61AndKeepsWhatTheKernelTook) {
  file.OpenBannerFile("LIMIT.BAN");
  // 7 bytes fit, and of the next 6 only 3. A write that starts at the limit also raises SIGXFSZ,
  // which ends the process unless it is ignored or caught.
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
  // ENOSPC, for example, is 75 on creating but 61 on writing, while EROFS is 70 both ways. An
  // errno of 0 gives 51.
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
