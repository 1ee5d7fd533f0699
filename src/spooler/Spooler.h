#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "banner/file/BannerGeometry.h"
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
  int rows = kOwnGlyphRows;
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

// Prints each file (a banner file, read and left as it is) as one job named after it, over one
// connection to the CUPS scheduler, on `destination` or the user's default. A queue that takes
// PDF gets a picture on its media, a text-only one text in its filter's columns and lines, a raw
// one the bytes as they are; `choice.as` can ask for the picture or the text instead. The
// destination's own options go with the job, less those that would spoil it, each warned of.
// Only regular files are read; the first file refused ends the run of jobs. Job ids and warnings
// go to `warn`. A signal to end while a job is sent cancels the job and is raised again.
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
