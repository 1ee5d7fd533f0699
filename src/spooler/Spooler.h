#pragma once

#include <optional>
#include <string>
#include <vector>

#include "spooler/SpoolerWarning.h"

namespace orivane {

// What became of a print job.
struct SpoolOutcome {
  enum Refusal { kNone, kNoSpooler, kSpoolerRefused, kOther };
  bool accepted = false;
  std::string problem;      // why not, in words for a message; empty when accepted
  Refusal refusal = kNone;  // which kind of why not
};

// Hands each file to the CUPS spooler through lp, one job a file titled with its name, whose own
// answer goes to the terminal. A file is read as code page 437 text and handed over as UTF-8
// plain text (the file itself is left as it is), laid out for the destination's default page so
// that its widest line fits across and, for a banner, every page holds whole letters. Options
// set for the destination with lpoptions are kept. The destination is lp's default unless one is
// named (lp -d). Only regular files are read: a FIFO, a terminal or another device is refused.
// Stops at the first file that is not taken. What the user should know of a job that goes ahead
// goes to `warn`.
SpoolOutcome SendToSpooler(const std::vector<std::string>& files,
                           const std::optional<std::string>& destination,
                           const SpoolerWarning& warn);

// The same for one banner's code page 437 bytes, read from `banner` from where it stands to its
// end, as a job titled `title`.
SpoolOutcome SendBannerToSpooler(int banner, const std::string& title,
                                 const std::optional<std::string>& destination,
                                 const SpoolerWarning& warn);

}  // namespace orivane
