/*
 * Writes a complete CUPS configuration into one directory and runs cupsd on it as a child process.
 * The constructor picks a port and writes the settings, queues and PPDs, so it has to finish
 * before Start launches the daemon and polls until lpstat finds it running. After that, client
 * programs reach it through the environment Client builds, and results are read back from device
 * files or the spool. The state the later calls share is pid_, which is positive only while there
 * is a child to signal or reap.
 */
#include "support/PrivateScheduler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Files.h"

namespace orivane::support {

namespace {

using namespace std::chrono_literals;

// The model name goes into quoted PPD values as it is, so it must not hold a double quote.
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

// The default must be A4 or Letter, the two sizes declared here. Both lose 12 points at each edge:
// A4 is 595 by 842, so its printable area runs from 12 12 to 583 830.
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
std::string TextPpd() {
  return PpdHead("Orivane Text Printer") + "*cupsFilter: \"text/plain 0 gziptoany\"\n" +
         PageSizes("Letter");
}

// Takes what the scheduler's filters make of a document as PDF, and writes that PDF.
std::string PdfPpd(const std::string& defaultSize) {
  return PpdHead("Orivane PDF Printer") +
         "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n" +
         PageSizes(defaultSize);
}

// A PDF printer with one size of its own, and what it cannot print at its edges: "L B R T" in
// points, as a PPD's ImageableArea gives it.
std::string OneSizePpd(const std::string& size, const std::string& dimension,
                       const std::string& imageable) {
  return PpdHead("Orivane PDF Printer") +
         "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
         "*OpenUI *PageSize/Media Size: PickOne\n"
         "*DefaultPageSize: " +
         size + "\n*PageSize " + size + "/" + size +
         ": \"\"\n"
         "*CloseUI: *PageSize\n"
         "*DefaultImageableArea: " +
         size + "\n*ImageableArea " + size + ": \"" + imageable +
         "\"\n"
         "*DefaultPaperDimension: " +
         size + "\n*PaperDimension " + size + ": \"" + dimension + "\"\n";
}

// The drivers CUPS and CUPS-PDF ship, by the queue that uses each: a file, or a driver CUPS makes
// the PPD of.
struct Driver {
  const char* queue;
  const char* ppd;
};
constexpr Driver kDrivers[] = {
    {"cupspdf", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"},
    {"postscript", "drv:///sample.drv/generic.ppd"},
    {"textonly", "drv:///cupsfilters.drv/textonly.ppd"},
};
constexpr const char* kDriverDaemon = "/usr/lib/cups/daemon/cups-driverd";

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
  // Zero stands for failure, and Start refuses to run with it.
  int port = 0;
  // The port in the address is still zero here, which makes the kernel choose a free one;
  // getsockname then tells which it was.
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(probe);
  return port;
}

}  // namespace

// Keeps only a reference to the directory, which must therefore outlive this object: the
// destructor may still have to stop a daemon working in it. The port is fixed here so that the
// Listen line and Server give the same number.
PrivateScheduler::PrivateScheduler(const TemporaryDirectory& dir) : dir_(dir), port_(FreePort()) {
  // The filters run as an unprivileged user and read the queue's PPD from here.
  ::chmod(dir.Path().c_str(), 0755);
  // create_directory makes one level at a time, so spool has to come before spool/tmp.
  for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd", "home"}) {
    std::filesystem::create_directory(dir / sub);
  }
  // PreserveJobFiles is what LastDocument depends on: without it a printed document would not stay
  // in the spool.
  WriteFile(
      dir / "cupsd.conf",
      Lines({"LogLevel warn", "Listen " + Socket(), "Listen localhost:" + std::to_string(port_),
             "Browsing Off", "WebInterface No", "PreserveJobFiles Yes", "DefaultAuthType None",
             "<Policy default>", "<Limit All>", "Order deny,allow", "</Limit>", "</Policy>"}));
  // FileDevice must be on because the queues print to file: addresses, which cupsd otherwise
  // refuses.
  WriteFile(dir / "cups-files.conf",
            Lines({"ServerRoot " + dir.Path().string(), "RequestRoot " + dir / "spool",
                   "TempDir " + dir / "spool/tmp", "CacheDir " + dir / "cache",
                   "StateDir " + dir / "state", "ErrorLog " + dir / "log/error_log",
                   "AccessLog " + dir / "log/access_log", "PageLog " + dir / "log/page_log",
                   "Printcap " + dir / "printcap", "FileDevice Yes"}));
  std::string printers;
  for (const std::string queue : kQueues) {
    printers += Lines({"<Printer " + queue + ">", "DeviceURI file://" + Device(queue), "State Idle",
                       "Accepting Yes", "Shared No", "</Printer>"});
  }
  for (const Driver& driver : kDrivers) {
    // A drv: address names no file to read; cups-driverd prints the PPD for it. Its error messages
    // are dropped so that they cannot end up in front of the PPD text checked below.
    const std::string ppd = std::string(driver.ppd).starts_with("drv:")
                                ? RunProgram({"/bin/sh", "-c",
                                              std::string("exec ") + kDriverDaemon + " cat " +
                                                  driver.ppd + " 2>/dev/null"})
                                      .output
                                : ReadFile(driver.ppd);
    // Text that does not begin like a PPD means the driver could not be had. Neither PPD nor
    // printer entry is written then, and HasQueue answers false because it looks for that file.
    if (!ppd.starts_with("*PPD-Adobe")) continue;
    WriteFile(dir / ("ppd/" + std::string(driver.queue) + ".ppd"), ppd);
    printers += Lines({"<Printer " + std::string(driver.queue) + ">",
                       "DeviceURI file://" + Device(driver.queue), "State Idle", "Accepting Yes",
                       "Shared No", "</Printer>"});
  }
  WriteFile(dir / "printers.conf", printers);
  WriteFile(dir / "classes.conf", Lines({"<Class " + std::string(kClass) + ">", "State Idle",
                                         "Accepting Yes", "Shared No", "Printer a5", "</Class>"}));
  // CUPS finds a queue's PPD by its file name, so each name here must match one in kQueues. The
  // raw queue gets none, which is what makes it raw.
  WriteFile(dir / "ppd/text.ppd", TextPpd());
  WriteFile(dir / "ppd/pdfA4.ppd", PdfPpd("A4"));
  WriteFile(dir / "ppd/pdfLetter.ppd", PdfPpd("Letter"));
  WriteFile(dir / "ppd/label.ppd", OneSizePpd("w81h252", "81 252", "4 4 77 248"));
  // Of 420 by 595 points, 18 are lost at the left, right (420 - 402) and top (595 - 577), but 40
  // at the foot.
  WriteFile(dir / "ppd/a5.ppd", OneSizePpd("A5", "420 595", "18 40 402 577"));
}

bool PrivateScheduler::HasQueue(const std::string& queue) const {
  for (const Driver& driver : kDrivers) {
    if (queue == driver.queue) return std::filesystem::exists(dir_ / ("ppd/" + queue + ".ppd"));
  }
  // Names outside kDrivers are not checked, so an unknown queue also counts as there.
  return true;
}

bool PrivateScheduler::Run(const std::vector<std::string>& argv, const std::string& queue) const {
  return RunProgram(argv, Client(queue)).exitStatus == 0;
}

std::string PrivateScheduler::LastDocument() const {
  // Documents are d, the job's number in five digits or more, and the document's: the last in
  // the order of names is the last job's.
  std::string last;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "spool")) {
    const std::string name = entry.path().filename();
    // Length is compared before text, because numbers above five digits break the plain order:
    // d100000-001 is later than d99999-001 though it sorts before it. The prefix passes over the
    // control files, which begin with c, and the tmp directory.
    if (name.starts_with("d") && (last.empty() || name.size() > last.size() ||
                                  (name.size() == last.size() && name > last))) {
      last = name;
    }
  }
  return last.empty() ? std::string() : ReadFile(dir_ / ("spool/" + last));
}

std::string PrivateScheduler::Log() const { return ReadFile(dir_ / "log/error_log"); }

std::string PrivateScheduler::StartLog() const { return ReadFile(dir_ / "log/cupsd.out") + Log(); }

EnvChanges PrivateScheduler::Client(const std::string& queue, bool named) const {
  EnvChanges env{"CUPS_SERVER=" + Server(), "HOME=" + dir_ / "home"};
  if (named) env.push_back("LPDEST=" + queue);
  return env;
}

bool PrivateScheduler::Start() {
  if (port_ == 0) return false;
  const std::string config = dir_ / "cupsd.conf";
  const std::string files = dir_ / "cups-files.conf";
  const std::string output = dir_ / "log/cupsd.out";
  const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) return false;
  // With -f cupsd does not fork into the background, so this pid is the daemon's own and can be
  // signalled and waited for.
  pid_ =
      StartChild({.argv = {kProgram, "-f", "-c", config, "-s", files}, .out = log, .err = log}).pid;
  ::close(log);
  if (pid_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // Checking for an early exit in each round ends the wait at once instead of after 10 s. The
    // child is reaped by this call, so its number must be forgotten before Stop could signal it.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;  // it gave up
      return false;
    }
    if (RunProgram({"/usr/bin/lpstat", "-r"}, {"CUPS_SERVER=" + Server()}).output ==
        "scheduler is running\n") {
      return true;
    }
    std::this_thread::sleep_for(20ms);
  }
  // pid_ stays set after a timeout, so that Stop still ends the child.
  return false;
}

std::string PrivateScheduler::WhyNotStarted() {
  // Tested first so that a machine without CUPS is told apart from a scheduler that fails. On
  // success the scheduler is left running, and Start need not be called again.
  if (::access(kProgram, X_OK) != 0) return std::string("no CUPS scheduler at ") + kProgram;
  if (!Start()) return "the CUPS scheduler could not start here; its log:\n" + StartLog();
  return {};
}

void PrivateScheduler::Pause() const {
  // The guard matters: kill with -1 would signal every process the test may signal.
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PrivateScheduler::Resume() const {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

bool PrivateScheduler::WaitUntilIdle(const std::string& queue) const {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    const ProgramResult jobs = RunProgram({"/usr/bin/lpstat", "-o", queue}, Client(queue));
    // lpstat lists unfinished jobs, so no output means idle, but only with status 0; a failed call
    // must not pass for an empty queue.
    if (jobs.exitStatus == 0 && jobs.output.empty()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// A scheduler still paused cannot act on SIGTERM and is killed only after the full 5 s, so call
// Resume first for an orderly end.
void PrivateScheduler::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  int status = 0;
  // Zero means the child is still running. Its pid or an error ends the loop, and after SIGKILL a
  // blocking wait reaps it.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  // Makes a second call harmless, as when the destructor follows an explicit Stop, and lets Start
  // be used again.
  pid_ = -1;
}

}  // namespace orivane::support
