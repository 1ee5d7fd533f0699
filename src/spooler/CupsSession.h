#pragma once

#include <csignal>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spooler/CupsLibrary.h"
#include "spooler/TextGridLayout.h"

namespace orivane {

// A sheet the printer reports, in points: its size as fed and the margins it cannot print in.
struct Media {
  std::string name;  // the printer's own name for it (PWG or PPD), for the job's media option
  double width = 0;
  double length = 0;
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
};

// What a destination prints well: a PDF drawn on its media, text for its text filter, or the
// banner file's own bytes for a printer behind a queue with no filter at all.
enum class QueueKind { kPdf, kText, kRaw };

// What the scheduler says of a destination.
struct QueueFacts {
  std::string name;  // as the user names it: NAME or NAME/INSTANCE
  QueueKind kind = QueueKind::kRaw;
  bool takesPdf = false;
  bool takesText = false;
  bool stopped = false;
  bool accepting = true;
  std::string reason;          // the state's message, control characters made harmless
  std::optional<Media> media;  // none: the printer names no media
  // The options a job to it carries unless told otherwise: the user's (lpoptions) and the
  // queue's defaults, as lp would send them.
  std::map<std::string, std::string> options;
};

// Why something the scheduler was asked failed, in words for a message, and whether what
// printing needs should be said after it.
struct CupsProblem {
  std::string words;
  bool spoolerRefused = false;
};

// A job's end: its id ("PDF-12") or the problem.
struct JobEnd {
  std::string id;
  std::optional<CupsProblem> problem;
  int signal = 0;  // a signal asked us to end while it was sent: the job was cancelled
};

// One connection to the scheduler (CUPS_SERVER, the user's client.conf, else the local one), made
// within 5 s, every call on it bounded by 5 s without progress, serving every question and the
// job.
class CupsSession {
 public:
  // Loads the library and connects; null with `problem` set when either fails.
  static std::unique_ptr<CupsSession> Open(CupsProblem& problem);
  ~CupsSession();
  CupsSession(const CupsSession&) = delete;
  CupsSession& operator=(const CupsSession&) = delete;

  // The destination named (NAME or NAME/INSTANCE), else the user's default (LPDEST, PRINTER,
  // lpoptions -d, the scheduler's). False with `problem` set when there is none.
  bool Find(const std::optional<std::string>& name, CupsProblem& problem);
  const QueueFacts& Facts() const { return facts_; }

  // The printer's own media of this size (within a millimetre), none when it lists none such.
  std::optional<Media> MediaOfSize(double width, double length);

  // The text filter's page in columns and lines for a job with these options, as the printer's
  // driver counts it, else at ten characters and six lines to the inch of `media`.
  TextGrid GridFor(const std::map<std::string, std::string>& options, const Media& media);

  // Sends the rest of `document` as one job: `title`, `format`, `options`. A signal that asks us
  // to end (SIGINT, SIGTERM, SIGHUP) meanwhile cancels the job; the caller raises it again.
  JobEnd Send(const std::string& title, const std::string& format,
              const std::map<std::string, std::string>& options, int document);

  // The destinations the scheduler and the user's lpoptions know, NAME or NAME/INSTANCE.
  std::vector<std::string> List();

 private:
  CupsSession(const CupsFunctions& cups, http_t* http) : cups_(cups), http_(http) {}
  std::string LastError() const;
  void ReadFacts();
  TextGrid DriversGrid(const std::map<std::string, std::string>& options, const Media& media);

  const CupsFunctions& cups_;
  http_t* http_;
  cups_dest_t* dest_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  // For a class, what its first member reports: a class has no media of its own.
  cups_dest_t* member_ = nullptr;
  cups_dinfo_t* memberInfo_ = nullptr;
  QueueFacts facts_;
  std::string memberName_;  // the queue whose driver prints: the class's member, or itself
  // The grid the driver gave last, for the options and media it was asked with: each file of a
  // run of jobs asks again, and a driver is fetched and read whole to answer.
  struct GridAnswer {
    std::map<std::string, std::string> options;
    double width = 0;
    double length = 0;
    TextGrid grid;
  };
  std::optional<GridAnswer> grid_;
};

}  // namespace orivane
