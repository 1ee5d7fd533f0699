#include "spooler/Spooler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "banner/file/LeftMargin.h"
#include "banner/file/ReadBanner.h"
#include "banner/file/RegularFile.h"
#include "charset/GlyphText.h"
#include "errors/ProblemReport.h"
#include "errors/ShellQuote.h"
#include "spooler/CupsSession.h"
#include "spooler/PageLayout.h"
#include "spooler/PassingFile.h"
#include "spooler/TextGridLayout.h"

namespace orivane {

namespace {

using Options = std::map<std::string, std::string>;

SpoolOutcome Refused(std::string problem, SpoolOutcome::Refusal refusal = SpoolOutcome::kOther) {
  return SpoolOutcome{false, std::move(problem), refusal};
}

SpoolOutcome Refused(const CupsProblem& problem) {
  return Refused(problem.words,
                 problem.spoolerRefused ? SpoolOutcome::kSpoolerRefused : SpoolOutcome::kOther);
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
    // A file that takes nothing would have the loop spin: that is a failure of its device's.
    if (wrote == 0) {
      errno = EIO;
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

// Why reading `name` came to no end: the read that failed, or what was read finding no room.
std::string ReadFailure(const std::string& name, const PiecesRead& read) {
  if (read.error != 0) return SystemFailure(ShellQuoted(name), read.error);
  return SystemFailure("no room for the text to print", errno);
}

// The text is read twice: once for the blank margin every line has on the left, which is left
// out (the page layout centres the letters, not the letters and their margin), then to convert
// it. A file that does not go back to its start is converted with its margin.
Converted ConvertFile(const std::string& name, int file, int text) {
  const off_t start = ::lseek(file, 0, SEEK_CUR);
  std::uint64_t margin = 0;
  if (start >= 0) {
    LeftMarginCount count;
    const PiecesRead counted = ReadPieces<BytesView>(file, [&](BytesView piece) {
      count.Feed(piece);
      return true;
    });
    if (!counted.Whole()) return {{}, ReadFailure(name, counted)};
    margin = count.Columns();
    if (::lseek(file, start, SEEK_SET) != start) {
      return {{}, SystemFailure(ShellQuoted(name), errno)};
    }
  }
  LeftMarginCut cut(margin);
  GlyphTextConverter converter;
  std::string converted;
  const PiecesRead read = ReadPieces<BytesView>(file, [&](BytesView piece) {
    converted.clear();
    converter.Convert(cut.Cut(piece), converted);
    return WriteAll(text, converted);
  });
  if (!read.Whole()) return {{}, ReadFailure(name, read)};
  converted.clear();
  converter.Convert(cut.Finish(), converted);
  converted += converter.Finish();
  if (!WriteAll(text, converted) || ::lseek(text, 0, SEEK_SET) != 0) {
    return {{}, SystemFailure("no room for the text to print", errno)};
  }
  return {converter.Shape(), {}};
}

// The job's options: the destination's, then this job's own over them.
Options JobOptions(const QueueFacts& facts, const PrintChoice& choice) {
  Options options = facts.options;
  for (const auto& [name, value] : choice.jobOptions) options[name] = value;
  return options;
}

// Leaves out of the job the options the layout found it could not go with, each warned of, so
// that the job and the warning agree.
void LeaveOut(Options& options, const std::vector<std::string>& setAside,
              const SpoolerWarning& warn) {
  for (const std::string& note : setAside) {
    options.erase(note.substr(0, note.find('=')));
    warn(note + "; the job goes without it");
  }
}

std::string Size(double width, double length) {
  const auto shown = [](double points) { return std::to_string(std::lround(points)); };
  return shown(width) + "x" + shown(length) + " pt";
}

// The picture laid out on the sheet the printer will use, inside its printable area.
void LayOutOn(const Media& media, PictureRequest& request) {
  request.pageWidth = media.width;
  request.pageLength = media.length;
  request.marginLeft = media.left;
  request.marginRight = media.right;
  request.marginTop = media.top;
  request.marginBottom = media.bottom;
}

// The media a picture is drawn on: the paper asked for where the printer lists it, else its own.
std::optional<Media> PictureMedia(CupsSession& session, const std::optional<PaperWanted>& paper,
                                  Options& options, const SpoolerWarning& warn) {
  const QueueFacts& facts = session.Facts();
  if (paper) {
    if (std::optional<Media> listed = session.MediaOfSize(paper->width, paper->length)) {
      options["media"] = listed->name;
      options.erase("PageSize");
      return listed;
    }
    warn(ShellQuoted(facts.name) + " does not list the paper " + paper->name +
         (facts.media ? "; the banner is laid out on its " + facts.media->name + " (" +
                            Size(facts.media->width, facts.media->length) + ")"
                      : std::string()));
  }
  return facts.media;
}

// What to tell the printer's driver, and how to draw, so the picture comes out as it is drawn:
// upright, on the media it was drawn for.
void SetUpright(Options& options, const QueueFacts& facts, const SpoolerWarning& warn) {
  if (AsksLandscape(options)) {
    warn(ShellQuoted(facts.name) +
         " is set to print landscape; the banner is printed portrait, as it is drawn");
  }
  options.erase("landscape");
  options["orientation-requested"] = "3";
}

SpoolOutcome Concluded(CupsSession& session, const JobEnd& end, const SpoolerWarning& warn) {
  if (end.problem) return Refused(*end.problem);
  const QueueFacts& facts = session.Facts();
  warn("sent to " + facts.name + " as job " + end.id);
  // A stopped destination keeps the job until it is started again.
  if (facts.stopped) {
    warn(ShellQuoted(facts.name) +
         " is stopped; the job is queued until it is started again: " + facts.reason);
  }
  return SpoolOutcome{true, {}, SpoolOutcome::kNone};
}

// The banner as text: for the text-to-PDF filter of a queue that takes PDF, laid out in points on
// its media; for a text-only printer, in its filter's columns and lines.
SpoolOutcome SendText(CupsSession& session, int banner, const std::string& title,
                      const SpoolerWarning& warn, const PrintChoice& choice) {
  const QueueFacts& facts = session.Facts();
  const Descriptor text(PassingFile());
  if (text.Get() < 0) return Refused(PassingFileFailure(errno));
  const Converted converted = ConvertFile(title, banner, text.Get());
  if (!converted.problem.empty()) return Refused(converted.problem);
  Options options = JobOptions(facts, choice);
  if (facts.media) {
    const PageSize page{facts.media->width, facts.media->length};
    const TextLayout layout =
        facts.takesPdf
            ? ChooseTextLayout(page, converted.shape, options)
            : ChooseGridLayout(session.GridFor(options, *facts.media), converted.shape, options);
    if (!facts.takesPdf) {
      // A text-only filter counts no pitch, but one out of its range is still left out.
      constexpr std::string_view kPitches[] = {"cpi", "lpi"};
      LeaveOut(options, UnusableLayoutOptions(page, options, kPitches), warn);
    }
    LeaveOut(options, layout.setAside, warn);
    for (const auto& [name, value] : layout.options) options[name] = value;
  }
  return Concluded(session, session.Send(title, "text/plain", options, text.Get()), warn);
}

// The banner file's bytes as they are, for the printer behind a raw queue.
SpoolOutcome SendRaw(CupsSession& session, int banner, const std::string& title,
                     const SpoolerWarning& warn, const PrintChoice& choice) {
  if (!choice.notForRaw.empty()) {
    return Refused(
        ShellQuoted(session.Facts().name) +
        " is a raw queue, which prints the banner file's bytes as they are: " + choice.notForRaw);
  }
  return Concluded(
      session,
      session.Send(title, "application/vnd.cups-raw", JobOptions(session.Facts(), choice), banner),
      warn);
}

// The banner as a PDF picture drawn on the destination's media inside what it can print; as
// text when the picture cannot be drawn.
SpoolOutcome SendPicture(CupsSession& session, int banner, const std::string& title,
                         const SpoolerWarning& warn, const PrintChoice& choice) {
  const QueueFacts& facts = session.Facts();
  const off_t start = ::lseek(banner, 0, SEEK_CUR);
  Options options = JobOptions(facts, choice);
  PictureRequest request;
  request.format = PictureFormat::kPdf;
  request.rows = choice.rows;
  request.scale = choice.scale;
  request.title = title;
  request.solid = choice.solid;
  request.fit = choice.fit;
  if (const std::optional<Media> media = PictureMedia(session, choice.paper, options, warn)) {
    LayOutOn(*media, request);
    // The text filter's options mean nothing to a PDF, but one out of its range still stops
    // some drivers: those are left out.
    LeaveOut(options, UnusableLayoutOptions(PageSize{media->width, media->length}, options), warn);
  }
  SetUpright(options, facts, warn);
  if (const PiecesRead read = ReadBannerFile(banner, request.banner); !read.Whole()) {
    return Refused(ReadFailure(title, read));
  }
  const Descriptor pdf(PassingFile());
  if (pdf.Get() < 0) return Refused(PassingFileFailure(errno));
  const PictureOutcome drawn = choice.draw(request, pdf.Get());
  request.banner = {};
  if (!drawn.drawn) {
    if (start < 0 || ::lseek(banner, start, SEEK_SET) != start) {
      return Refused("the banner could not be drawn as a PDF: " + drawn.problem);
    }
    warn("the banner could not be drawn as a PDF: " + drawn.problem + "; printing it as text");
    return SendText(session, banner, title, warn, choice);
  }
  if (::lseek(pdf.Get(), 0, SEEK_SET) != 0) {
    return Refused(SystemFailure("no room for the PDF to print", errno));
  }
  return Concluded(session, session.Send(title, "application/pdf", options, pdf.Get()), warn);
}

SpoolOutcome SendBanner(CupsSession& session, int banner, const std::string& title,
                        const SpoolerWarning& warn, const PrintChoice& choice) {
  const QueueFacts& facts = session.Facts();
  if (!facts.accepting) {
    return Refused(ShellQuoted(facts.name) + " is not accepting jobs: " + facts.reason,
                   SpoolOutcome::kSpoolerRefused);
  }
  switch (choice.as) {
    case PrintAs::kText:
      return SendText(session, banner, title, warn, choice);
    case PrintAs::kPicture:
      if (!facts.takesPdf) {
        warn(ShellQuoted(facts.name) + " takes no PDF; printing the banner as text");
        return SendText(session, banner, title, warn, choice);
      }
      return SendPicture(session, banner, title, warn, choice);
    case PrintAs::kAsQueueTakes:
      break;
  }
  switch (facts.kind) {
    case QueueKind::kPdf:
      return SendPicture(session, banner, title, warn, choice);
    case QueueKind::kText:
      return SendText(session, banner, title, warn, choice);
    case QueueKind::kRaw:
      break;
  }
  return SendRaw(session, banner, title, warn, choice);
}

// A named file is opened so that opening it cannot wait (a FIFO without a writer) nor make a
// terminal ours, and is printed only when it is a regular file.
SpoolOutcome SendOne(CupsSession& session, const std::string& name, const SpoolerWarning& warn,
                     const PrintChoice& choice) {
  const RegularFile opened = OpenRegularFile(name);
  if (opened.kind != nullptr) {
    return Refused(name + ": not printed: it is " + opened.kind + ", not a regular file");
  }
  if (opened.fd < 0) return Refused(SystemFailure(ShellQuoted(name), opened.error));
  const Descriptor file(opened.fd);
  return SendBanner(session, file.Get(), name, warn, choice);
}

// The session with its destination found, or null with `outcome` saying why not.
std::unique_ptr<CupsSession> Connect(const std::optional<std::string>& destination,
                                     SpoolOutcome& outcome) {
  CupsProblem problem;
  std::unique_ptr<CupsSession> session = CupsSession::Open(problem);
  if (session && session->Find(destination, problem)) return session;
  outcome = Refused(problem);
  return nullptr;
}

}  // namespace

SpoolOutcome SendBannerToSpooler(int banner, const std::string& title,
                                 const std::optional<std::string>& destination,
                                 const SpoolerWarning& warn, const PrintChoice& choice) {
  SpoolOutcome outcome;
  const std::unique_ptr<CupsSession> session = Connect(destination, outcome);
  if (!session) return outcome;
  return SendBanner(*session, banner, title, warn, choice);
}

SpoolOutcome SendToSpooler(const std::vector<std::string>& files,
                           const std::optional<std::string>& destination,
                           const SpoolerWarning& warn, const PrintChoice& choice) {
  SpoolOutcome outcome;
  const std::unique_ptr<CupsSession> session = Connect(destination, outcome);
  if (!session) return outcome;
  for (const std::string& name : files) {
    outcome = SendOne(*session, name, warn, choice);
    if (!outcome.accepted) return outcome;
  }
  return SpoolOutcome{true, {}, SpoolOutcome::kNone};
}

std::optional<SpoolOutcome> LayOutForDestination(const std::optional<std::string>& destination,
                                                 const std::optional<PaperWanted>& paper,
                                                 PictureRequest& request,
                                                 const SpoolerWarning& warn) {
  SpoolOutcome outcome;
  const std::unique_ptr<CupsSession> session = Connect(destination, outcome);
  if (!session) return outcome;
  Options options;
  if (const std::optional<Media> media = PictureMedia(*session, paper, options, warn)) {
    LayOutOn(*media, request);
    request.defaultPaper = false;
  }
  return std::nullopt;
}

SpoolOutcome ListDestinations(std::vector<std::string>& names) {
  CupsProblem problem;
  const std::unique_ptr<CupsSession> session = CupsSession::Open(problem);
  if (!session) return Refused(problem);
  names = session->List();
  return SpoolOutcome{true, {}, SpoolOutcome::kNone};
}

}  // namespace orivane
