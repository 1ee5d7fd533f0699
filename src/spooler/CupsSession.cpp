#include "spooler/CupsSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "errors/ShellQuote.h"
#include "text/ReadPieces.h"

namespace orivane {

namespace {

// How long the scheduler may take to take the connection, and then to answer a call: 5 s. The
// library waits a second for an answer before its own time-out starts counting.
constexpr int kConnectMilliseconds = 5000;
constexpr double kCallSeconds = 4.0;

// The signals that ask us to end while a job is on its way, noted by the handler.
constexpr std::array<int, 3> kEnding{SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t endingSignal = 0;

extern "C" void NoteEnding(int signal) { endingSignal = signal; }

// A call that has made no progress for its time is given up; so is one a signal interrupts.
extern "C" int KeepWaiting(http_t*, void*) { return 0; }

// While a job is sent, the signals that would end us are noted instead, so the job can be
// cancelled first; afterwards each has its own action back. One we ignore stays ignored.
class EndingSignals {
 public:
  EndingSignals() {
    endingSignal = 0;
    struct sigaction note {};
    note.sa_handler = NoteEnding;
    ::sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < kEnding.size(); ++i) {
      caught_[i] = ::sigaction(kEnding[i], nullptr, &previous_[i]) == 0 &&
                   previous_[i].sa_handler != SIG_IGN &&
                   ::sigaction(kEnding[i], &note, nullptr) == 0;
    }
  }
  ~EndingSignals() { Restore(); }
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  void Restore() {
    for (std::size_t i = 0; i < kEnding.size(); ++i) {
      if (caught_[i]) ::sigaction(kEnding[i], &previous_[i], nullptr);
      caught_[i] = false;
    }
  }

 private:
  std::array<struct sigaction, kEnding.size()> previous_{};
  std::array<bool, kEnding.size()> caught_{};
};

double Points(int hundredthsOfMillimetre) { return hundredthsOfMillimetre * 72.0 / 2540.0; }
int HundredthsOfMillimetre(double points) {
  return static_cast<int>(std::lround(points * 2540.0 / 72.0));
}

Media MediaFrom(const cups_size_t& size) {
  return Media{size.media,         Points(size.width), Points(size.length), Points(size.left),
               Points(size.right), Points(size.top),   Points(size.bottom)};
}

std::string Harmless(std::string_view words) {
  std::string shown;
  for (const char c : words) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown;
}

// A count the scheduler gives as text: a whole number above none.
std::optional<long> Whole(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::optional<long> value = WholeNumber(text);
  return value && *value > 0 ? value : std::nullopt;
}

// What the queue's own attributes say of themselves and are no job option.
bool IsQueueAttribute(std::string_view name) {
  for (const std::string_view prefix : {"printer-", "marker-", "member-", "device-uri"}) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

// Why the user's default destination was not found: the setting that names it, as the library
// reads them (the user's lpoptions default and the scheduler's are only ever ones it knows).
std::string DefaultNotFound() {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (std::string_view(variable) == "PRINTER" && std::string_view(value) == "lp") continue;
    return ShellQuoted(value) + " (" + variable + ") is no printer or class the scheduler knows";
  }
  return "no printer is named and there is no default one";
}

}  // namespace

std::unique_ptr<CupsSession> CupsSession::Open(CupsProblem& problem) {
  const CupsLoad load = LoadCupsLibrary();
  if (load.functions == nullptr) {
    problem = {"printing needs the CUPS client library (libcups2): " + load.problem, false};
    return nullptr;
  }
  const CupsFunctions& cups = *load.functions;
  // The server is read afresh (CUPS_SERVER, client.conf) rather than what an earlier session of
  // this process found.
  cups.setServer(nullptr);
  http_t* const http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC,
                                    cups.encryption(), 1, kConnectMilliseconds, nullptr);
  if (http == nullptr) {
    problem = {"no print scheduler is running (lpstat -r checks for one)", true};
    return nullptr;
  }
  cups.setTimeout(http, kCallSeconds, KeepWaiting, nullptr);
  return std::unique_ptr<CupsSession>(new CupsSession(cups, http));
}

CupsSession::~CupsSession() {
  if (memberInfo_ != nullptr) cups_.freeDestInfo(memberInfo_);
  if (member_ != nullptr) cups_.freeDests(1, member_);
  if (info_ != nullptr) cups_.freeDestInfo(info_);
  if (dest_ != nullptr) cups_.freeDests(1, dest_);
  cups_.close(http_);
}

std::string CupsSession::LastError() const {
  const char* words = cups_.lastErrorString();
  return Harmless(words != nullptr && *words != '\0' ? words : "no reason given");
}

bool CupsSession::Find(const std::optional<std::string>& name, CupsProblem& problem) {
  std::string base;
  std::string instance;
  if (name) {
    const std::size_t slash = name->find('/');
    base = name->substr(0, slash);
    if (slash != std::string::npos) instance = name->substr(slash + 1);
  }
  dest_ = cups_.getNamedDest(http_, name ? base.c_str() : nullptr,
                             instance.empty() ? nullptr : instance.c_str());
  if (dest_ == nullptr) {
    const ipp_status_t status = cups_.lastError();
    if (const int error = cups_.error(http_); error != 0) {
      problem.words = "the print scheduler did not answer: " + std::string(std::strerror(error));
    } else if (status == IPP_STATUS_ERROR_NOT_FOUND || status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
      problem.words = name ? ShellQuoted(*name) + " is no printer or class the scheduler knows"
                           : DefaultNotFound();
    } else {
      problem.words = "the print scheduler did not answer: " + LastError();
    }
    problem.spoolerRefused = true;
    return false;
  }
  ReadFacts();
  grid_.reset();
  return true;
}

namespace {

// One question of the queue's attributes the destination's options do not carry: the first value
// of each, empty where it has none.
struct QueueAttributes {
  std::string stateMessage;
  std::string firstMember;
};

QueueAttributes AskAttributes(const CupsFunctions& cups, http_t* http, const char* uri) {
  QueueAttributes found;
  if (uri == nullptr) return found;
  ipp_t* const request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kWanted[] = {"printer-state-message", "member-names"};
  cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  kWanted);
  ipp_t* const response = cups.doRequest(http, request, "/");
  if (response == nullptr) return found;
  const auto first = [&](const char* attribute) -> std::string {
    ipp_attribute_t* const value = cups.findAttribute(response, attribute, IPP_TAG_ZERO);
    if (value == nullptr || cups.getCount(value) < 1) return {};
    const char* const text = cups.getString(value, 0, nullptr);
    return text != nullptr ? text : "";
  };
  found.stateMessage = first("printer-state-message");
  found.firstMember = first("member-names");
  cups.deleteIpp(response);
  return found;
}

}  // namespace

void CupsSession::ReadFacts() {
  facts_ = {};
  facts_.name = dest_->name;
  if (dest_->instance != nullptr) facts_.name += std::string("/") + dest_->instance;
  for (int i = 0; i < dest_->num_options; ++i) {
    const cups_option_t& option = dest_->options[i];
    if (!IsQueueAttribute(option.name)) facts_.options[option.name] = option.value;
  }
  const auto option = [&](cups_dest_t* dest, const char* name) -> std::string {
    const char* const value = cups_.getOption(name, dest->num_options, dest->options);
    return value != nullptr ? value : "";
  };
  facts_.stopped = option(dest_, "printer-state") == "5";
  facts_.accepting = option(dest_, "printer-is-accepting-jobs") != "false";
  const std::string uri = option(dest_, "printer-uri-supported");
  const QueueAttributes asked = AskAttributes(cups_, http_, uri.empty() ? nullptr : uri.c_str());
  facts_.reason = Harmless(asked.stateMessage);
  if (facts_.reason.empty()) facts_.reason = "no reason given";

  info_ = cups_.copyDestInfo(http_, dest_);
  cups_dest_t* dest = dest_;
  cups_dinfo_t* info = info_;
  const std::optional<long> type =
      Whole(cups_.getOption("printer-type", dest_->num_options, dest_->options));
  // A class has no media or formats of its own: its first member says what it prints on.
  if (type && (*type & CUPS_PRINTER_CLASS) != 0 && !asked.firstMember.empty()) {
    member_ = cups_.getNamedDest(http_, asked.firstMember.c_str(), nullptr);
    if (member_ != nullptr) memberInfo_ = cups_.copyDestInfo(http_, member_);
    if (memberInfo_ != nullptr) {
      dest = member_;
      info = memberInfo_;
    }
  }
  if (info == nullptr) return;
  const std::string model = option(dest, "printer-make-and-model");
  // The media the user set (lpoptions -o media=...), else the queue's default media, by name:
  // the library's own default prefers the locale's paper to the queue's.
  std::string media = option(dest_, "media");
  media = media.substr(0, media.find(','));
  if (media.empty()) {
    if (ipp_attribute_t* const named = cups_.findDestDefault(http_, dest, info, "media")) {
      const char* const text = cups_.getString(named, 0, nullptr);
      if (text != nullptr) media = text;
    }
  }
  cups_size_t size{};
  const auto byName = [&](const char* name) {
    return cups_.getDestMediaByName(http_, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
  };
  // The library takes the IPP names; a user's lpoptions often says the driver's (Letter, A4).
  const pwg_media_t* const driverName = media.empty() ? nullptr : cups_.mediaForPpd(media.c_str());
  const bool known =
      (!media.empty() && byName(media.c_str())) ||
      (driverName != nullptr && byName(driverName->pwg)) ||
      cups_.getDestMediaDefault(http_, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
  if (known && size.width > 0 && size.length > 0) facts_.media = MediaFrom(size);
  facts_.takesPdf =
      cups_.checkDestSupported(http_, dest, info, "document-format", "application/pdf") != 0;
  facts_.takesText =
      cups_.checkDestSupported(http_, dest, info, "document-format", "text/plain") != 0;
  // A raw queue lists every format, as it passes anything on: it is known by its model, or by
  // having no media to say. A user who set "raw" for a queue has its printer take what it is
  // sent as it is, too.
  const auto raw = facts_.options.find("raw");
  const bool userRaw = raw != facts_.options.end() && raw->second != "false";
  if (model == "Local Raw Printer" || !facts_.media || userRaw) {
    facts_.kind = QueueKind::kRaw;
  } else if (facts_.takesPdf) {
    facts_.kind = QueueKind::kPdf;
  } else if (facts_.takesText) {
    facts_.kind = QueueKind::kText;
  }
  memberName_ = dest->name;
}

std::optional<Media> CupsSession::MediaOfSize(double width, double length) {
  cups_dest_t* const dest = memberInfo_ != nullptr ? member_ : dest_;
  cups_dinfo_t* const info = memberInfo_ != nullptr ? memberInfo_ : info_;
  if (dest == nullptr || info == nullptr) return std::nullopt;
  cups_size_t size{};
  if (cups_.getDestMediaBySize(http_, dest, info, HundredthsOfMillimetre(width),
                               HundredthsOfMillimetre(length), CUPS_MEDIA_FLAGS_DEFAULT,
                               &size) == 0) {
    return std::nullopt;
  }
  return MediaFrom(size);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TextGrid CupsSession::GridFor(const std::map<std::string, std::string>& options,
                              const Media& media) {
  if (grid_ && grid_->options == options && grid_->width == media.width &&
      grid_->length == media.length) {
    return grid_->grid;
  }
  grid_ = GridAnswer{options, media.width, media.length, DriversGrid(options, media)};
  return grid_->grid;
}

TextGrid CupsSession::DriversGrid(const std::map<std::string, std::string>& options,
                                  const Media& media) {
  TextGrid grid{static_cast<long>(std::floor(media.width / 72 * 10 + 1e-6)),
                static_cast<long>(std::floor(media.length / 72 * 6 + 1e-6))};
  std::array<char, 1024> file{};
  time_t modified = 0;
  // The library copies the driver into a temporary file of its own and names it in `file`.
  const http_status_t got =
      cups_.getPpd(http_, memberName_.c_str(), &modified, file.data(), file.size());
  if (got != HTTP_STATUS_OK) {
    if (file[0] != '\0') ::unlink(file.data());
    return grid;
  }
  ppd_file_t* const ppd = cups_.ppdOpen(file.data());
  ::unlink(file.data());
  if (ppd == nullptr) return grid;
  cups_.markDefaults(ppd);
  cups_option_t* marked = nullptr;
  int count = 0;
  for (const auto& [name, value] : options) {
    count = cups_.addOption(name.c_str(), value.c_str(), count, &marked);
  }
  cups_.markOptions(ppd, count, marked);
  cups_.freeOptions(count, marked);
  // A text-only driver says, for each of its sizes, how many lines and columns it has.
  if (const ppd_choice_t* const size = cups_.findMarkedChoice(ppd, "PageSize")) {
    const std::string keyword = size->choice;
    const ppd_choice_t* const lines = cups_.findMarkedChoice(ppd, (keyword + "NumLines").c_str());
    const ppd_choice_t* const columns =
        cups_.findMarkedChoice(ppd, (keyword + "NumColumns").c_str());
    const std::optional<long> lineCount = Whole(lines != nullptr ? lines->choice : nullptr);
    const std::optional<long> columnCount = Whole(columns != nullptr ? columns->choice : nullptr);
    if (lineCount && columnCount) grid = {*columnCount, *lineCount};
  }
  cups_.closePpd(ppd);
  return grid;
}
#pragma GCC diagnostic pop

JobEnd CupsSession::Send(const std::string& title, const std::string& format,
                         const std::map<std::string, std::string>& options, int document) {
  JobEnd end;
  cups_option_t* jobOptions = nullptr;
  int count = 0;
  for (const auto& [name, value] : options) {
    count = cups_.addOption(name.c_str(), value.c_str(), count, &jobOptions);
  }
  EndingSignals signals;
  int job = 0;
  const ipp_status_t created =
      cups_.createDestJob(http_, dest_, info_, &job, title.c_str(), count, jobOptions);
  cups_.freeOptions(count, jobOptions);
  if (created > IPP_STATUS_OK_EVENTS_COMPLETE || job <= 0) {
    if (created == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
      end.problem =
          CupsProblem{ShellQuoted(facts_.name) + " is not accepting jobs: " + facts_.reason, true};
    } else {
      end.problem = CupsProblem{"the print scheduler refused the job: " + LastError(), true};
    }
    return end;
  }
  end.id = std::string(dest_->name) + "-" + std::to_string(job);
  const auto cancel = [&](std::string words) {
    cups_.cancelDestJob(http_, dest_, job);
    end.problem = CupsProblem{std::move(words), false};
    end.id.clear();
  };
  if (cups_.startDestDocument(http_, dest_, info_, job, title.c_str(), format.c_str(), 0, nullptr,
                              1) != HTTP_STATUS_CONTINUE) {
    cancel("the print scheduler did not take the document: " + LastError());
    return end;
  }
  bool refused = false;
  const PiecesRead read = ReadPieces(document, [&](std::string_view piece) {
    if (endingSignal != 0) return false;
    if (cups_.writeRequestData(http_, piece.data(), piece.size()) == HTTP_STATUS_CONTINUE) {
      return true;
    }
    refused = endingSignal == 0;
    return false;
  });
  if (read.error != 0) {
    cancel("the document to print could not be read: " + std::string(std::strerror(read.error)));
    return end;
  }
  if (refused) {
    cancel("the print scheduler did not take the document: " + LastError());
    return end;
  }
  if (endingSignal != 0) {
    end.signal = endingSignal;
    cancel("interrupted by signal " + std::to_string(end.signal));
    signals.Restore();
    ::raise(end.signal);
    return end;
  }
  const ipp_status_t finished = cups_.finishDestDocument(http_, dest_, info_);
  if (finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
    if (finished == IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED) {
      cancel(ShellQuoted(facts_.name) + " does not take " + format);
      end.problem->spoolerRefused = true;
    } else {
      cancel("the print scheduler refused the job: " + LastError());
      end.problem->spoolerRefused = true;
    }
  }
  return end;
}

std::vector<std::string> CupsSession::List() {
  std::vector<std::string> names;
  cups_dest_t* dests = nullptr;
  const int count = cups_.getDests(http_, &dests);
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name;
    if (dests[i].instance != nullptr) name += std::string("/") + dests[i].instance;
    names.push_back(std::move(name));
  }
  cups_.freeDests(count, dests);
  return names;
}

}  // namespace orivane
