#include "spooler/Spooler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "charset/GlyphText.h"
#include "cp437/ShellQuote.h"
#include "errors/ProblemReport.h"
#include "spooler/DestinationLayout.h"
#include "spooler/LeftMargin.h"
#include "spooler/PassingFile.h"
#include "spooler/Programs.h"
#include "spooler/SchedulerState.h"

namespace orivane {

namespace {

SpoolOutcome Refused(std::string problem, SpoolOutcome::Refusal refusal = SpoolOutcome::kOther) {
  return SpoolOutcome{false, std::move(problem), refusal};
}

// A descriptor closed on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

struct Converted {
  TextShape shape;
  std::string problem;  // empty when the text is ready at the start of `text`
};

// Reads the rest of `file` in pieces, each handed to `take`; the failure's words, or empty.
template <typename Take>
std::string ReadPieces(const std::string& name, int file, Take take) {
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SystemFailure(ShellQuoted(name), errno);
    if (got == 0) return {};
    if (!take(std::string_view(buffer, static_cast<std::size_t>(got)))) {
      return SystemFailure("no room for the text to print", errno);
    }
  }
}

// The text is read twice: once for the blank margin every line has on the left, which is left
// out (the page layout centres the letters, not the letters and their margin), then to convert
// it. A file that does not go back to its start is converted with its margin.
Converted ConvertFile(const std::string& name, int file, int text) {
  const off_t start = ::lseek(file, 0, SEEK_CUR);
  std::uint64_t margin = 0;
  if (start >= 0) {
    LeftMarginCount count;
    std::string problem = ReadPieces(name, file, [&](std::string_view piece) {
      count.Feed(piece);
      return true;
    });
    if (!problem.empty()) return {{}, std::move(problem)};
    margin = count.Columns();
    if (::lseek(file, start, SEEK_SET) != start) {
      return {{}, SystemFailure(ShellQuoted(name), errno)};
    }
  }
  LeftMarginCut cut(margin);
  GlyphTextConverter converter;
  std::string converted;
  std::string problem = ReadPieces(name, file, [&](std::string_view piece) {
    converted.clear();
    converter.Convert(cut.Cut(piece), converted);
    return WriteAll(text, converted);
  });
  if (!problem.empty()) return {{}, std::move(problem)};
  if (!WriteAll(text, converter.Finish()) || ::lseek(text, 0, SEEK_SET) != 0) {
    return {{}, SystemFailure("no room for the text to print", errno)};
  }
  return {converter.Shape(), {}};
}

// Why a file of this type is not printed: only a regular file has an end to read to, and reading
// it takes nothing from anyone (a FIFO's writer, a terminal's user).
std::string NotPrinted(mode_t type) {
  if (S_ISDIR(type)) return "a directory";
  if (S_ISFIFO(type)) return "a FIFO";
  if (S_ISSOCK(type)) return "a socket";
  return "a device";
}

// Why lp refused a job, in the scheduler's words where it has them: lp's own words are misleading
// when no scheduler answers ("does not exist" of a queue that does, "No default destination").
SpoolOutcome WhyRefused(int status, const std::optional<std::string>& destination) {
  if (SchedulerDown()) {
    return Refused("no print scheduler is running (lpstat -r checks for one)",
                   SpoolOutcome::kSpoolerRefused);
  }
  if (destination) {
    if (const std::optional<std::string> reason = RejectingReason(*destination)) {
      return Refused(ShellQuoted(*destination) + " is not accepting jobs: " + *reason,
                     SpoolOutcome::kSpoolerRefused);
    }
  }
  return Refused(
      "the print spooler refused the job (lp exit status " + std::to_string(status) + ")",
      SpoolOutcome::kSpoolerRefused);
}

SpoolOutcome SendText(int banner, const std::string& title,
                      const std::optional<std::string>& destination, const SpoolerWarning& warn) {
  const Descriptor text(PassingFile());
  if (text.Get() < 0) {
    return Refused(PassingFileFailure(errno));
  }
  const Converted converted = ConvertFile(title, banner, text.Get());
  if (!converted.problem.empty()) return Refused(converted.problem);

  // The text reaches lp as its standard input, named as a file (so lp counts it as one, as it
  // did the banner file) by the one name an unlinked file still has. The job is titled after the
  // banner file, and the format is said outright rather than left to the scheduler's guess.
  std::vector<std::string> argv{"lp", "-t", title, "-o", "document-format=text/plain"};
  if (destination) {
    argv.push_back("-d");
    argv.push_back(*destination);
  }
  const std::optional<std::string> target = DestinationLpUses(destination, warn);
  for (const auto& [option, value] : LayoutForDestination(converted.shape, target, warn)) {
    argv.push_back("-o");
    argv.push_back(option + "=" + value);
  }
  argv.push_back("--");
  argv.push_back("/dev/stdin");
  const ProgramEnd ended = RunWithInput(argv, text.Get());
  switch (ended.kind) {
    case ProgramEnd::kNotFound:
      return Refused("the print spooler command lp was not found (install cups-client)",
                     SpoolOutcome::kNoSpooler);
    case ProgramEnd::kNotStarted:
      return Refused(SystemFailure("lp could not be started", ended.value));
    case ProgramEnd::kSignalled:
      return Refused("lp ended abnormally (signal " + std::to_string(ended.value) + ")");
    case ProgramEnd::kInterrupted:
      return Refused("interrupted by signal " + std::to_string(ended.value));
    case ProgramEnd::kExited:
      break;
  }
  if (ended.value != 0) return WhyRefused(ended.value, target);
  // A stopped destination keeps the job until it is started again.
  if (target) {
    if (const std::optional<std::string> reason = StoppedReason(*target)) {
      warn(ShellQuoted(*target) +
           " is stopped; the job is queued until it is started again: " + *reason);
    }
  }
  return SpoolOutcome{true, {}, SpoolOutcome::kNone};
}

// A named file is opened so that opening it cannot wait (a FIFO without a writer) nor make a
// terminal ours, and is printed only when it is a regular file.
SpoolOutcome SendOne(const std::string& name, const std::optional<std::string>& destination,
                     const SpoolerWarning& warn) {
  const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return Refused(SystemFailure(ShellQuoted(name), errno));
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return Refused(SystemFailure(ShellQuoted(name), errno));
  if (!S_ISREG(status.st_mode)) {
    return Refused(name + ": not printed: it is " + NotPrinted(status.st_mode) +
                   ", not a regular file");
  }
  return SendText(file.Get(), name, destination, warn);
}

}  // namespace

SpoolOutcome SendBannerToSpooler(int banner, const std::string& title,
                                 const std::optional<std::string>& destination,
                                 const SpoolerWarning& warn) {
  return SendText(banner, title, destination, warn);
}

SpoolOutcome SendToSpooler(const std::vector<std::string>& files,
                           const std::optional<std::string>& destination,
                           const SpoolerWarning& warn) {
  for (const std::string& name : files) {
    SpoolOutcome outcome = SendOne(name, destination, warn);
    if (!outcome.accepted) return outcome;
  }
  return SpoolOutcome{true, {}, SpoolOutcome::kNone};
}

}  // namespace orivane
