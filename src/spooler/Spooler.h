#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "picture/DrawPicture.h"
#include "spooler/PrintAs.h"
#include "spooler/SpoolerWarning.h"

namespace orivane {

// What became of a print job.
struct SpoolOutcome {
  enum Refusal { kNone, kNoSpooler, kSpoolerRefused, kOther };
  bool accepted = false;
  std::string problem;      // why not, in words for a message; empty when accepted
  Refusal refusal = kNone;  // which kind of why not
};

// A sheet asked for by name (--paper), in points.
struct PaperWanted {
  std::string name;
  double width = 0;
  double length = 0;
};

// How a banner is printed, and what draws its picture (tests give a drawing of their own).
using PictureDrawer = std::function<PictureOutcome(const PictureRequest&, int)>;
struct PrintChoice {
  PrintAs as = PrintAs::kAsQueueTakes;
  PictureDrawer draw = DrawPicture;
  // The letters' size, as a picture request has it (PictureRequest::rows, scale): a banner of a
  // taller font's letters cannot be told from its lines.
  int rows = 8;
  int scale = 0;
  // Why the banner's bytes cannot go to a raw queue as they are (letters of another height than
  // a banner file's, or with no byte to be built from); empty: they can.
  std::string notForRaw = {};
  // The printed picture's own choices, as for a picture written to a file.
  std::optional<bool> solid = std::nullopt;
  bool fit = false;
  std::optional<PaperWanted> paper = std::nullopt;  // none: the media the printer uses by default
  // Options for this job, over the destination's own (copies, any the printer knows).
  std::vector<std::pair<std::string, std::string>> jobOptions = {};
};

// Hands each file to the CUPS scheduler through its client library, one job a file titled with
// its name, over one connection. A file is read as a banner file's code page 437 bytes (the file
// itself is left as it is) and handed over as the destination prints it well: a PDF picture of
// the banner drawn on its media inside what it can print, where it takes PDF; text laid out in
// its text filter's columns and lines, whole letters a page, where it takes only text; the bytes
// as they are for a raw queue, whose printer is the one a banner file is made for. `choice.as`
// may ask for the picture or the text instead. Options set for the destination (lpoptions) go
// with the job, but for those the job would go wrong with, each warned of. The destination is
// the user's default unless one is named. Only regular files are read. Stops at the first file
// that is not taken. The job's id, and what the user should know of a job that goes ahead, go to
// `warn`; a signal that asks us to end while a job is sent cancels it and is raised again.
SpoolOutcome SendToSpooler(const std::vector<std::string>& files,
                           const std::optional<std::string>& destination,
                           const SpoolerWarning& warn, const PrintChoice& choice = {});

// The same for one banner's code page 437 bytes, read from `banner` from where it stands to its
// end, as a job titled `title`.
SpoolOutcome SendBannerToSpooler(int banner, const std::string& title,
                                 const std::optional<std::string>& destination,
                                 const SpoolerWarning& warn, const PrintChoice& choice = {});

// The sheet a picture for `destination` is drawn on, as a job to it would be: `request`'s page
// and margins set from the media it would use (`paper` where it lists that). The problem's words
// when the scheduler or the destination cannot be had; warnings go to `warn`.
std::optional<SpoolOutcome> LayOutForDestination(const std::optional<std::string>& destination,
                                                 const std::optional<PaperWanted>& paper,
                                                 PictureRequest& request,
                                                 const SpoolerWarning& warn);

// The destinations the scheduler and the user's lpoptions know, one a line, into `names`.
SpoolOutcome ListDestinations(std::vector<std::string>& names);

}  // namespace orivane
