// orivane-comspec against a real CUPS scheduler of the test's own, whose one queue writes to a
// file, so the bytes that would reach the printer can be read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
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

// A queue without a PPD gets no filter at all, and the scheduler then finishes a job to a file
// device without writing a byte. A pass-through filter makes it copy the document as it is.
constexpr char kPassThroughPpd[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"ORIVANE.PPD\"\n"
    "*Manufacturer: \"Orivane\"\n"
    "*Product: \"(Orivane Test Printer)\"\n"
    "*ModelName: \"Orivane Test Printer\"\n"
    "*ShortNickName: \"Orivane Test Printer\"\n"
    "*NickName: \"Orivane Test Printer\"\n"
    "*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n"
    "*ColorDevice: False\n"
    "*DefaultColorSpace: Gray\n"
    "*FileSystem: False\n"
    "*Throughput: \"1\"\n"
    "*cupsFilter: \"text/plain 0 gziptoany\"\n"
    "*cupsFilter: \"application/octet-stream 0 gziptoany\"\n"
    "*OpenUI *PageSize: PickOne\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter: \"\"\n"
    "*CloseUI: *PageSize\n"
    "*DefaultImageableArea: Letter\n"
    "*ImageableArea Letter: \"0 0 612 792\"\n"
    "*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter: \"612 792\"\n";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A scheduler with every file of its own in one directory, listening only on a socket there.
class PrivateScheduler {
 public:
  explicit PrivateScheduler(const testing::TemporaryDirectory& dir) : dir_(dir) {
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"}) {
      std::filesystem::create_directory(dir / sub);
    }
    testing::WriteFile(dir / "cupsd.conf",
                       Lines({"LogLevel warn", "Listen " + Socket(), "Browsing Off",
                              "WebInterface No", "DefaultAuthType None", "<Policy default>",
                              "<Limit All>", "Order deny,allow", "</Limit>", "</Policy>"}));
    testing::WriteFile(
        dir / "cups-files.conf",
        Lines({"ServerRoot " + dir.Path().string(), "RequestRoot " + dir / "spool",
               "TempDir " + dir / "spool/tmp", "CacheDir " + dir / "cache",
               "StateDir " + dir / "state", "ErrorLog " + dir / "log/error_log",
               "AccessLog " + dir / "log/access_log", "PageLog " + dir / "log/page_log",
               "Printcap " + dir / "printcap", "FileDevice Yes"}));
    testing::WriteFile(dir / "printers.conf",
                       Lines({"<Printer orivane>", "DeviceURI file://" + Device(), "State Idle",
                              "Accepting Yes", "Shared No", "</Printer>"}));
    testing::WriteFile(dir / "ppd/orivane.ppd", kPassThroughPpd);
  }
  ~PrivateScheduler() { Stop(); }
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  std::string Socket() const { return dir_ / "cups.sock"; }
  std::string Device() const { return dir_ / "device.prn"; }
  std::string Log() const { return testing::ReadFile(dir_ / "log/error_log"); }

  // Starts it in the foreground of its own process; false when it will not come up here.
  bool Start() {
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
      if (std::filesystem::exists(Socket()) &&
          testing::RunProgram({"/usr/bin/lpstat", "-r"}, {{"CUPS_SERVER", Socket()}}).output ==
              "scheduler is running\n") {
        return true;
      }
      std::this_thread::sleep_for(20ms);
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
  pid_t pid_ = -1;
};

TEST(Spooler, PrintSendsTheBannerFileToTheQueueByteForByte) {
  if (::access(kCupsd, X_OK) != 0) GTEST_SKIP() << "no CUPS scheduler at " << kCupsd;
  testing::TemporaryDirectory dir;
  PrivateScheduler scheduler(dir);
  if (!scheduler.Start()) {
    GTEST_SKIP() << "the CUPS scheduler could not start here; its log:\n"
                 << testing::ReadFile(dir / "log/cupsd.out") << scheduler.Log();
  }
  // Block characters and a fill character the way a banner file holds them.
  const std::string banner = std::string("  \xDB\xDB\xDB\xDB  \r\n##  ##\r\n") + "\xB0\xB1\xB2\r\n";
  testing::WriteFile(dir / "X.BAN", banner);

  const testing::ProgramResult result = testing::RunProgram(
      {kComspec, "/C", "PRINT", "X.BAN"},
      {{"CUPS_SERVER", scheduler.Socket()}, {"LPDEST", "orivane"}, {"PRINTER", std::nullopt}},
      dir.Path().string());

  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_NE(result.output.find("request id is orivane-"), std::string::npos) << result.output;
  std::string printed;
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (std::chrono::steady_clock::now() < deadline) {
    printed = testing::ReadFile(scheduler.Device());
    if (printed.size() >= banner.size()) break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(printed, banner) << scheduler.Log();
}

}  // namespace
}  // namespace orivane
