#pragma once

#include <functional>
#include <optional>
#include <string>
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

// How a banner is printed, and what draws its picture (tests give a drawing of their own).
using PictureDrawer = std::function<PictureOutcome(const PictureRequest&, int)>;
struct PrintChoice {
  PrintAs as = PrintAs::kPicture;
  PictureDrawer draw = DrawPicture;
  // The letters' size, as a picture request has it (PictureRequest::rows, scale): a banner of a
  // taller font's letters cannot be told from its lines.
  int rows = 8;
  int scale = 0;
};

// Hands each file to the CUPS spooler through lp, one job a file titled with its name, whose own
// answer goes to the terminal. A file is read as a banner file's code page 437 bytes (the file
// itself is left as it is) and, as `choice` asks, handed over as a PDF picture of the banner laid
// out for the destination's page (application/pdf), or as UTF-8 plain text laid out for that page
// so that its widest line fits across and, for a banner, every page holds whole letters. The
// picture goes only to a destination whose driver makes print of a PDF (DriverTakesPdf); one
// without a driver, or one CUPS cannot say that of, or one that refuses the PDF, gets the text,
// and so does a banner whose picture cannot be drawn: the job is not lost, and a warning says
// why when text was not asked for. Options set for the destination with lpoptions are kept. The
// destination is lp's default unless one is named (lp -d). Only regular files are read: a FIFO,
// a terminal or another device is refused. Stops at the first file that is not taken. What the
// user should know of a job that goes ahead goes to `warn`.
SpoolOutcome SendToSpooler(const std::vector<std::string>& files,
                           const std::optional<std::string>& destination,
                           const SpoolerWarning& warn, const PrintChoice& choice = {});

// The same for one banner's code page 437 bytes, read from `banner` from where it stands to its
// end, as a job titled `title`.
SpoolOutcome SendBannerToSpooler(int banner, const std::string& title,
                                 const std::optional<std::string>& destination,
                                 const SpoolerWarning& warn, const PrintChoice& choice = {});

}  // namespace orivane
