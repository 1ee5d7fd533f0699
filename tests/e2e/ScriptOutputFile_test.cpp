// How the scripting mode's -o leaves a file: whole or as it was, whatever stops the run (a
// signal in mid-write, the file size limit a shell's ulimit sets, a full device), through links,
// hard links and folders one may not write; and the banner file --from reads, bounded and from
// standard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "banner/file/LargestBannerFile.h"
#include "e2e/PictureFiles.h"
#include "e2e/ScriptProcess.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/ProgramRunner.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

namespace fs = std::filesystem;
using support::TemporaryDirectory;

constexpr char kOld[] = "the old file\n";

// The names in a folder.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

fs::perms Mode(const std::string& path) { return fs::status(path).permissions() & fs::perms::all; }

// A run of a real shell: `ulimit -f BLOCKS` (of 1024 bytes, bash's unit) with SIGXFSZ as the
// shell leaves it, its default, then orivane with `args`.
support::ScriptEnd UnderFileSizeLimit(int blocks, const std::vector<std::string>& args) {
  std::string line = "ulimit -f " + std::to_string(blocks) + " && exec \"$0\"";
  for (std::size_t i = 0; i < args.size(); ++i) line += " \"${" + std::to_string(i + 1) + "}\"";
  std::vector<std::string> argv{"/bin/bash", "-c", line, ORIVANE_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  int err[2];
  EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
  const support::Child child =
      support::StartChild({.argv = argv, .env = {"PAPERSIZE=a4"}, .err = err[1]});
  ::close(err[1]);
  support::ScriptEnd end;
  char buffer[4096];
  for (ssize_t got; (got = ::read(err[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    end.err.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(err[0]);
  const int status = support::WaitForChild(child.pid);
  end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

// The longest text, at scale 3: long enough in every format to be caught in mid-write.
std::string LongText() { return std::string(kMaxTextLength, 'W'); }

struct SignalCase {
  const char* suffix;
  int signal;
};

class EndedInMidWrite : public testing::TestWithParam<SignalCase> {};

// A signal that ends the run while the banner is being written (sent, or of a limit or a fault
// as the kernel or abort(3) would raise it) leaves the old file as it was,
// with its mode, and nothing else beside it. The signal is sent once writing has been seen to
// begin: a new name in the folder, or the old file changed.
TEST_P(EndedInMidWrite, LeavesTheOldFileAndNoPartOfTheNew) {
  const SignalCase& c = GetParam();
  TemporaryDirectory dir;
  const std::string name = dir / (std::string("old.") + c.suffix);
  support::WriteFile(dir / "text", LongText());
  bool caught = false;
  // A run that ends before the signal reaches it has nothing to show: it is started again.
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    support::WriteFile(name, kOld, 0640);
    const int in = ::open((dir / "text").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    // Through a shell that sets no core to be dumped, for the signals that would dump one.
    const support::Child child = support::StartChild(
        {.argv = {"/bin/bash", "-c", "ulimit -c 0 && exec \"$0\" -s 3 -o \"$1\"", ORIVANE_BINARY,
                  name},
         .env = {"PAPERSIZE=a4"},
         .in = in});
    ::close(in);
    ASSERT_GT(child.pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool writing = false;
    while (!writing && std::chrono::steady_clock::now() < deadline) {
      writing = Names(dir.Path()).size() > 2 || support::ReadFile(name) != kOld;
      if (!writing) std::this_thread::yield();
    }
    ::kill(child.pid, c.signal);
    const int status = support::WaitForChild(child.pid);
    ASSERT_TRUE(writing) << "nothing was written in 20 s";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
    caught = true;
    // A fault goes on to what it did before, which under a sanitizer is its report and its own
    // way of ending; any other signal ends the run itself.
    if (c.signal != SIGSEGV) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), c.signal);
    }
    EXPECT_EQ(support::ReadFile(name), kOld);
    EXPECT_EQ(Mode(name), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"text", fs::path(name).filename()}));
  }
  EXPECT_TRUE(caught) << "every run ended before the signal";
}

INSTANTIATE_TEST_SUITE_P(Table, EndedInMidWrite,
                         testing::Values(SignalCase{"txt", SIGINT}, SignalCase{"txt", SIGTERM},
                                         SignalCase{"ban", SIGHUP}, SignalCase{"ban", SIGPIPE},
                                         SignalCase{"pdf", SIGINT}, SignalCase{"pdf", SIGTERM},
                                         SignalCase{"pdf", SIGHUP}, SignalCase{"pdf", SIGPIPE},
                                         SignalCase{"svg", SIGTERM}, SignalCase{"svg", SIGHUP},
                                         SignalCase{"pdf", SIGQUIT}, SignalCase{"pdf", SIGALRM},
                                         SignalCase{"pdf", SIGABRT}, SignalCase{"svg", SIGSEGV},
                                         SignalCase{"txt", SIGXCPU}),
                         [](const auto& instance) {
                           return std::string(instance.param.suffix) +
                                  std::to_string(instance.param.signal);
                         });

// The file size limit is a failed write, said, not the end of the run by SIGXFSZ; the old file
// stays as it was, a new one is not created, and nothing is left beside either.
TEST(ScriptOutputFile, TheFileSizeLimitIsAFailedWriteThatLeavesTheOldFile) {
  TemporaryDirectory dir;
  for (const char* suffix : {"txt", "ban", "pdf", "svg", "png"}) {
    const std::string old = dir / (std::string("old.") + suffix);
    const std::string made = dir / (std::string("new.") + suffix);
    support::WriteFile(old, kOld, 0604);
    const std::string text(std::string(suffix) == "png" ? 400 : 2000, 'W');
    const support::ScriptEnd replaced = UnderFileSizeLimit(4, {"-s", "3", "-o", old, text});
    EXPECT_EQ(replaced.signal, 0) << suffix;
    EXPECT_EQ(replaced.status, 1) << suffix;
    EXPECT_EQ(replaced.err,
              "orivane: " + old + ": File too large (" + old + " is left as it was)\n");
    EXPECT_EQ(support::ReadFile(old), kOld) << suffix;
    EXPECT_EQ(Mode(old), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    const support::ScriptEnd created = UnderFileSizeLimit(4, {"-s", "3", "-o", made, text});
    EXPECT_EQ(created.status, 1) << suffix;
    EXPECT_EQ(created.err, "orivane: " + made + ": File too large (" + made + " is not created)\n");
    EXPECT_FALSE(fs::exists(made)) << suffix;
  }
  EXPECT_EQ(Names(dir.Path()).size(), 5u) << "only the old files";
}

// The new file takes the old one's place with its mode and, where the one who runs this may give
// it (root may), its owner and group.
TEST(ScriptOutputFile, TheReplacedFileKeepsTheOldModeAndOwner) {
  TemporaryDirectory dir;
  const std::string name = dir / "b.txt";
  support::WriteFile(name, kOld, 0751);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(name.c_str(), &before), 0);
  const support::ScriptEnd written = support::RunScriptProcess({.args = {"-o", name, "Hi"}});
  ASSERT_EQ(written.status, 0) << written.err;
  struct stat after {};
  ASSERT_EQ(::stat(name.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
  EXPECT_EQ(after.st_mode & 07777, 0751u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(support::ReadFile(name), support::RunScriptProcess({.args = {"Hi"}}).out);
}

// Standard output by a name of its own (/dev/stdout, /dev/fd/1) is written where the caller
// opened it, never replaced by another file of that name.
TEST(ScriptOutputFile, StandardOutputByNameIsWrittenWhereItStands) {
  TemporaryDirectory dir;
  const std::string name = dir / "out.txt";
  for (const char* output : {"/dev/stdout", "/dev/fd/1"}) {
    support::WriteFile(name, kOld);
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    const support::ScriptEnd written =
        support::RunScriptProcess({.args = {"-o", output, "Hi"}, .outputPath = name});
    ASSERT_EQ(written.status, 0) << written.err;
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << output;
    EXPECT_EQ(support::ReadFile(name), support::RunScriptProcess({.args = {"Hi"}}).out) << output;
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.txt"});
  }
}

// A file with other links is written in place, so that every name still shows the one file: a
// rename would part this name from the rest. A failure then empties it, and says so.
TEST(ScriptOutputFile, AFileWithOtherLinksIsWrittenInPlaceAndEmptiedOnAFailure) {
  TemporaryDirectory dir;
  const std::string name = dir / "b.pdf";
  support::WriteFile(name, kOld, 0600);
  fs::create_hard_link(name, dir / "other");
  const support::ScriptEnd written =
      support::RunScriptProcess({.args = {"-o", name, "Hi"}, .env = {"PAPERSIZE=a4"}});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(support::ReadFile(dir / "other").substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::hard_link_count(name), 2u);

  const support::ScriptEnd failed =
      UnderFileSizeLimit(20, {"-s", "3", "-o", name, std::string(2000, 'W')});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err,
            "orivane: " + name + ": File too large (the unfinished " + name + " is emptied)\n");
  EXPECT_EQ(fs::file_size(dir / "other"), 0u);
  EXPECT_EQ(fs::hard_link_count(name), 2u);
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"b.pdf", "other"}));
}

// Through a link the file it leads to is replaced, in that file's own folder (a rename cannot
// cross file systems), and the link stays a link; a failure leaves that file as it was.
TEST(ScriptOutputFile, ALinksFileIsReplacedBesideItself) {
  TemporaryDirectory dir;
  fs::create_directory(dir / "real");
  fs::create_directory(dir / "links");
  const std::string target = dir / "real/b.txt";
  support::WriteFile(target, kOld, 0640);
  fs::create_symlink(target, dir / "links/b.txt");
  const support::ScriptEnd written =
      support::RunScriptProcess({.args = {"-o", dir / "links/b.txt", "Hi"}});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_TRUE(fs::is_symlink(dir / "links/b.txt"));
  EXPECT_EQ(support::ReadFile(target), support::RunScriptProcess({.args = {"Hi"}}).out);
  EXPECT_EQ(Mode(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  support::WriteFile(target, kOld, 0640);
  const support::ScriptEnd failed =
      UnderFileSizeLimit(20, {"-s", "3", "-o", dir / "links/b.txt", std::string(2000, 'W')});
  EXPECT_EQ(failed.status, 1) << failed.err;
  EXPECT_EQ(support::ReadFile(target), kOld);
  EXPECT_EQ(Names(dir / "real"), std::set<std::string>{"b.txt"});
  EXPECT_EQ(Names(dir / "links"), std::set<std::string>{"b.txt"});
}

// A file mounted over its name (as a container's /etc/hosts is) cannot be renamed over: it is
// written in place. Run in a mount namespace of its own, where one can be made.
TEST(ScriptOutputFile, AFileMountedOverItsNameIsWrittenInPlace) {
  TemporaryDirectory dir;
  support::WriteFile(dir / "source", kOld);
  support::WriteFile(dir / "b.txt", kOld);
  const std::string line = "mount --bind \"$1\" \"$2\" && exec \"$0\" -o \"$2\" Hi";
  const support::ProgramResult probe =
      support::RunProgram({"/usr/bin/unshare", "-m", "--propagation", "private", "true"});
  if (probe.exitStatus != 0) GTEST_SKIP() << "no mount namespace here: " << probe.output;
  const support::ProgramResult written =
      support::RunProgram({"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c",
                           line, ORIVANE_BINARY, dir / "source", dir / "b.txt"});
  EXPECT_EQ(written.exitStatus, 0) << written.output;
  EXPECT_EQ(support::ReadFile(dir / "source"), support::RunScriptProcess({.args = {"Hi"}}).out);
  EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"b.txt", "source"}));
}

// In a folder one may not write, a file one may write is written in place, as > writes it; a
// new file there cannot be made at all. Run as an unprivileged user where the test is root.
TEST(ScriptOutputFile, InAFolderOneMayNotWriteTheFileIsWrittenInPlace) {
  const bool root = ::geteuid() == 0;
  if (root && !support::HasTool("/usr/bin/setpriv")) GTEST_SKIP() << "needs setpriv as root";
  TemporaryDirectory dir;
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::string locked = dir / "locked";
  fs::create_directory(locked);
  const std::string name = locked + "/b.txt";
  support::WriteFile(name, kOld, 0666);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  // Writable again however the test ends, so that the directory can be removed.
  const std::unique_ptr<const std::string, void (*)(const std::string*)> unlock(
      &locked, [](const std::string* folder) { fs::permissions(*folder, fs::perms::owner_all); });
  const auto run = [&](const std::vector<std::string>& args) {
    std::vector<std::string> argv;
    if (root) argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.push_back(ORIVANE_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());
    return support::RunProgram(argv);
  };
  const support::ProgramResult written = run({"-o", name, "Hi"});
  EXPECT_EQ(written.exitStatus, 0) << written.output;
  EXPECT_EQ(support::ReadFile(name), support::RunScriptProcess({.args = {"Hi"}}).out);
  EXPECT_EQ(Names(locked), std::set<std::string>{"b.txt"});

  const support::ProgramResult refused = run({"-o", locked + "/new.txt", "Hi"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.output, "orivane: " + locked + "/new.txt: Permission denied\n");
}

// Drawn over itself, a banner file would be replaced by its own picture: -o naming the file
// --from reads, by any of its names, is refused and the file kept.
TEST(ScriptOutputFile, TheFileFromReadsIsRefusedAsTheOutput) {
  TemporaryDirectory dir;
  const std::string ban = dir / "x.ban";
  ASSERT_EQ(support::RunScriptProcess({.args = {"-o", ban, "Hi"}}).status, 0);
  const std::string bytes = support::ReadFile(ban);
  fs::create_symlink(ban, dir / "link");
  fs::create_hard_link(ban, dir / "hard");
  for (const std::string& output : {ban, dir / "link", dir / "hard"}) {
    const support::ScriptEnd refused = support::RunScriptProcess(
        {.args = {"--from=" + ban, "--format=pdf", "-o", output}, .env = {"PAPERSIZE=a4"}});
    EXPECT_EQ(refused.status, 2) << output;
    EXPECT_EQ(refused.err, "orivane: -o " + output +
                               " is the banner file --from reads: give the picture a name of its "
                               "own\nTry 'orivane --help' for more information.\n");
    EXPECT_EQ(support::ReadFile(ban), bytes);
  }
}

// No banner file the interactive run writes is larger than its longest text at scale 3, every
// dot inked, with a fill of two bytes; one larger is refused before it is read, and an endless
// standard input is read no further than that.
TEST(ScriptOutputFile, FromRefusesMoreThanTheLargestBannerFile) {
  EXPECT_EQ(kLargestBannerFile, 32767u * (24 * (8 * 18 + 2) + 2));
  TemporaryDirectory dir;
  const std::string huge = dir / "huge.ban";
  {
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kLargestBannerFile) + 1), 0);
    ::close(fd);
  }
  const std::string tooLarge =
      " is larger than the largest banner file, 114881102 bytes (32767 "
      "characters at scale 3 with a fill of two bytes)\n";
  const support::ScriptEnd file = support::RunScriptProcess(
      {.args = {"--from=" + huge, "-o", dir / "b.pdf"}, .env = {"PAPERSIZE=a4"}});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.err, "orivane: " + huge + tooLarge);

  const support::ScriptEnd endless = support::RunScriptProcess(
      {.args = {"--from=-", "-o", dir / "b.pdf"}, .endlessInput = true, .env = {"PAPERSIZE=a4"}});
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err, "orivane: standard input" + tooLarge);
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"huge.ban"});
}

// --from=- reads the banner file from standard input: the same picture as from the file.
TEST(ScriptOutputFile, FromReadsStandardInputAsDash) {
  TemporaryDirectory dir;
  const std::string ban = dir / "x.ban";
  ASSERT_EQ(support::RunScriptProcess({.args = {"-s", "2", "-o", ban, "Hi there"}}).status, 0);
  const support::ScriptEnd fromFile =
      support::RunScriptProcess({.args = {"--from=" + ban, "--format=svg"}});
  const support::ScriptEnd fromInput = support::RunScriptProcess(
      {.args = {"--from=-", "--format=svg"}, .input = support::ReadFile(ban)});
  ASSERT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_NE(fromInput.out.find("<svg"), std::string::npos);
  EXPECT_EQ(fromInput.out, fromFile.out);
}

// A PDF or a PNG is not shown on a terminal, where its bytes would be taken as controls; it is
// refused before standard input is read. An SVG is text, and is shown.
TEST(ScriptOutputFile, BinaryPicturesAreRefusedToATerminal) {
  for (const char* format : {"pdf", "png"}) {
    support::PtySession session(
        {.env = {"PAPERSIZE=a4"}, .args = {std::string("--format=") + format}});
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitCode(), 2) << format;
    EXPECT_EQ(session.Output(), std::string("orivane: a ") + format +
                                    " is not written to a terminal: give -o NAME." + format +
                                    ", or send standard output to a file or a program\r\nTry "
                                    "'orivane --help' for more information.\r\n");
  }
  support::PtySession svg({.env = {"PAPERSIZE=a4"}, .args = {"--format=svg", "Hi"}});
  ASSERT_TRUE(svg.WaitForExit());
  EXPECT_EQ(svg.ExitCode(), 0);
  EXPECT_NE(svg.Output().find("<svg"), std::string::npos);
}

// A PNG that cannot be written is said once, in the program's own form, with nothing of
// libpng's: a picture of varied letters, so that its writes go out while libpng still works.
TEST(ScriptOutputFile, AFailedPngIsSaidOnlyInTheProgramsWords) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += static_cast<char>('!' + (i * 37) % 90);
  const support::ScriptEnd full =
      support::RunScriptProcess({.args = {"-o", "/dev/full", "--format=png", "--dpi=50", text}});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "orivane: /dev/full: No space left on device\n");
}

// An empty PAPERSIZE names no paper: the paper is the next source's, the file PAPERCONF names,
// as libpaper's paperconf takes it.
TEST(ScriptOutputFile, AnEmptyPapersizeFallsToThePaperFile) {
  if (!support::HasTool(support::kPdfInfo)) GTEST_SKIP() << "needs pdfinfo (poppler-utils)";
  TemporaryDirectory dir;
  support::WriteFile(dir / "papersize", "a5\n");
  const support::ScriptEnd made =
      support::RunScriptProcess({.args = {"-o", dir / "b.pdf", "Hi"},
                                 .env = {"PAPERSIZE=", "PAPERCONF=" + (dir / "papersize")}});
  ASSERT_EQ(made.status, 0) << made.err;
  const support::ProgramResult info = support::RunProgram({support::kPdfInfo, dir / "b.pdf"});
  EXPECT_NE(info.output.find("419.528 x 595.276 pts"), std::string::npos) << info.output;
}

}  // namespace
}  // namespace orivane
