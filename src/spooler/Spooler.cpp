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
#include "spooler/DestinationOptions.h"
#include "spooler/LeftMargin.h"
#include "spooler/PassingFile.h"
#include "spooler/Programs.h"
#include "spooler/RegularFile.h"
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

// What became of lp's job: taken, or why not.
SpoolOutcome Concluded(const ProgramEnd& ended, const std::optional<std::string>& target,
                       const SpoolerWarning& warn) {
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

// lp's first words: the title, the format said outright rather than left to the scheduler's
// guess, and the destination when one is named.
std::vector<std::string> LpCommand(const std::string& title, std::string_view format,
                                   const std::optional<std::string>& destination) {
  std::vector<std::string> argv{"lp", "-t", title, "-o", "document-format=" + std::string(format)};
  if (destination) {
    argv.push_back("-d");
    argv.push_back(*destination);
  }
  return argv;
}

// The document reaches lp as its standard input, named as a file (so lp counts it as one, as it
// did the banner file) by the one name an unlinked file still has.
void NameStandardInput(std::vector<std::string>& argv) {
  argv.push_back("--");
  argv.push_back("/dev/stdin");
}

// The banner as text. `known` is what CUPS has already said of the destination, or null for
// asking it here.
SpoolOutcome SendText(int banner, const std::string& title,
                      const std::optional<std::string>& destination, const SpoolerWarning& warn,
                      const DestinationFacts* known) {
  const Descriptor text(PassingFile());
  if (text.Get() < 0) {
    return Refused(PassingFileFailure(errno));
  }
  const Converted converted = ConvertFile(title, banner, text.Get());
  if (!converted.problem.empty()) return Refused(converted.problem);

  std::vector<std::string> argv = LpCommand(title, "text/plain", destination);
  const std::optional<std::string> target =
      known ? known->name : DestinationLpUses(destination, warn);
  const PrintOptions layout = known ? TextLayoutFor(converted.shape, *known, warn)
                                    : LayoutForDestination(converted.shape, target, warn);
  for (const auto& [option, value] : layout) {
    argv.push_back("-o");
    argv.push_back(option + "=" + value);
  }
  NameStandardInput(argv);
  return Concluded(RunWithInput(argv, text.Get()), target, warn);
}

// The rest of `banner` as its lines, or the failure's words.
std::string ReadBannerLetters(const std::string& name, int banner, BannerLetters& letters) {
  std::string problem = ReadPieces(name, banner, [&](std::string_view piece) {
    letters.Feed(piece);
    return true;
  });
  letters.Finish();
  return problem;
}

// What a program wrote into `file`, from its start.
std::string WrittenInto(int file) {
  std::string written;
  if (::lseek(file, 0, SEEK_SET) != 0) return written;
  ReadPieces("lp's messages", file, [&](std::string_view piece) {
    written += piece;
    return true;
  });
  return written;
}

// The banner as a PDF picture laid out for the destination's page, where its driver makes print
// of one; else, and when the picture cannot be drawn or the destination refuses it, as text.
SpoolOutcome SendPicture(int banner, const std::string& title,
                         const std::optional<std::string>& destination, const SpoolerWarning& warn,
                         const PictureDrawer& draw) {
  // The text, the way back, reads the banner again.
  const off_t start = ::lseek(banner, 0, SEEK_CUR);
  if (start < 0) return SendText(banner, title, destination, warn, nullptr);
  const DestinationFacts facts = AskAboutDestination(DestinationLpUses(destination, warn), warn);
  const auto asText = [&]() {
    if (::lseek(banner, start, SEEK_SET) != start) {
      return Refused(SystemFailure(ShellQuoted(title), errno));
    }
    return SendText(banner, title, destination, warn, &facts);
  };
  if (!facts.options || facts.givenUp ||
      !DriverTakesPdf(*facts.options, facts.driver.value_or(""))) {
    return asText();
  }

  PictureRequest request;
  request.format = PictureFormat::kPdf;
  request.title = title;
  if (std::string problem = ReadBannerLetters(title, banner, request.banner); !problem.empty()) {
    return Refused(std::move(problem));
  }
  if (const std::optional<PageSize> page = PicturePage(facts, warn)) {
    request.pageWidth = page->width;
    request.pageLength = page->length;
  }
  const Descriptor pdf(PassingFile());
  if (pdf.Get() < 0) return Refused(PassingFileFailure(errno));
  const PictureOutcome drawn = draw(request, pdf.Get());
  request.banner = {};
  if (!drawn.drawn) {
    warn("the banner could not be drawn as a PDF: " + drawn.problem + "; printing it as text");
    return asText();
  }
  if (::lseek(pdf.Get(), 0, SEEK_SET) != 0) {
    return Refused(SystemFailure("no room for the PDF to print", errno));
  }

  std::vector<std::string> argv = LpCommand(title, "application/pdf", destination);
  NameStandardInput(argv);
  // lp's words are kept back until it is known whether it refused the format: a queue whose
  // driver takes text only then gets the text, and lp's refusal is not shown.
  const Descriptor errors(PassingFile());
  const ProgramEnd ended = RunWithInput(argv, pdf.Get(), errors.Get());
  const std::string said = errors.Get() >= 0 ? WrittenInto(errors.Get()) : std::string();
  if (ended.kind == ProgramEnd::kExited && ended.value != 0 &&
      said.find("\"application/pdf\"") != std::string::npos) {
    warn(ShellQuoted(*facts.name) + " takes no PDF; printing the banner as text");
    return asText();
  }
  WriteAll(STDERR_FILENO, said);
  return Concluded(ended, facts.name, warn);
}

SpoolOutcome SendBanner(int banner, const std::string& title,
                        const std::optional<std::string>& destination, const SpoolerWarning& warn,
                        const PrintChoice& choice) {
  if (choice.as == PrintAs::kText) return SendText(banner, title, destination, warn, nullptr);
  return SendPicture(banner, title, destination, warn, choice.draw);
}

// A named file is opened so that opening it cannot wait (a FIFO without a writer) nor make a
// terminal ours, and is printed only when it is a regular file.
SpoolOutcome SendOne(const std::string& name, const std::optional<std::string>& destination,
                     const SpoolerWarning& warn, const PrintChoice& choice) {
  const RegularFile opened = OpenRegularFile(name);
  if (opened.kind != nullptr) {
    return Refused(name + ": not printed: it is " + opened.kind + ", not a regular file");
  }
  if (opened.fd < 0) return Refused(SystemFailure(ShellQuoted(name), opened.error));
  const Descriptor file(opened.fd);
  return SendBanner(file.Get(), name, destination, warn, choice);
}

}  // namespace

SpoolOutcome SendBannerToSpooler(int banner, const std::string& title,
                                 const std::optional<std::string>& destination,
                                 const SpoolerWarning& warn, const PrintChoice& choice) {
  return SendBanner(banner, title, destination, warn, choice);
}

SpoolOutcome SendToSpooler(const std::vector<std::string>& files,
                           const std::optional<std::string>& destination,
                           const SpoolerWarning& warn, const PrintChoice& choice) {
  for (const std::string& name : files) {
    SpoolOutcome outcome = SendOne(name, destination, warn, choice);
    if (!outcome.accepted) return outcome;
  }
  return SpoolOutcome{true, {}, SpoolOutcome::kNone};
}

}  // namespace orivane
