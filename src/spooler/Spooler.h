#pragma once

#include <string>
#include <vector>

namespace orivane {

// What became of a print job.
struct SpoolOutcome {
  bool accepted = false;
  std::string problem;  // why not, in words for a message; empty when accepted
};

// Hands the files to the CUPS spooler through lp, whose own answer goes to the terminal.
SpoolOutcome SendToSpooler(const std::vector<std::string>& files);

}  // namespace orivane
