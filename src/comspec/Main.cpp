// orivane-comspec: the small command interpreter Orivane hands its print command to.
//
//   orivane-comspec /C command line...
//
// runs one command and returns. The one command it knows is PRINT file..., which queues each
// file with the CUPS scheduler as a job of its own, printed as the printer takes it best (a PDF
// picture of the banner on its media, text for a text-only printer, the file's own bytes for a
// raw queue), or as ORIVANE_PRINT_AS asks. --version says which Orivane it belongs to.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comspec/CommandLine.h"
#include "cp437/ShellQuote.h"
#include "spooler/PrintingNeeds.h"
#include "spooler/Spooler.h"
#include "version/Version.h"

namespace {

// The same two lines as orivane --version, in the GNU form for a program that is part of a
// larger package, so both programs of a release say the same.
int ShowVersion() {
  std::printf("orivane-comspec (Orivane) %.*s\nLicense: MIT <https://opensource.org/license/mit>\n",
              static_cast<int>(orivane::kVersion.size()), orivane::kVersion.data());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int Usage() {
  std::fputs("usage: orivane-comspec /C PRINT file\n", stderr);
  return 2;
}

// What printing needs, said after the spooler has refused a job.
void SayWhatPrintingNeeds() {
  for (const std::string& line : orivane::PrintingNeeds()) {
    std::fprintf(stderr, "PRINT: %s\n", line.c_str());
  }
}

// PRINT: queues each file with the spooler. The interpreter's exit status is 0 when it took them.
int Print(const std::vector<std::string>& files) {
  if (files.empty()) {
    std::fputs("PRINT: no file named\n", stderr);
    return 1;
  }
  const orivane::SpoolerWarning warn = [](const std::string& warning) {
    std::fprintf(stderr, "PRINT: %s\n", warning.c_str());
  };
  const orivane::SpoolOutcome outcome = orivane::SendToSpooler(
      files, std::nullopt, warn, {.as = orivane::PrintAsFromEnvironment(warn)});
  if (outcome.accepted) return 0;
  std::fprintf(stderr, "PRINT: %s\n", outcome.problem.c_str());
  if (outcome.refusal == orivane::SpoolOutcome::kSpoolerRefused) SayWhatPrintingNeeds();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view runSwitch = argv[1];
  if (runSwitch == "--version") return ShowVersion();
  if (runSwitch != "/C" && runSwitch != "/c") return Usage();
  // The command line may come as one argument or as several; either way it is one line.
  std::string line;
  for (int i = 2; i < argc; ++i) {
    if (i > 2) line += ' ';
    line += argv[i];
  }
  const orivane::comspec::Command command = orivane::comspec::ParseCommandLine(line);
  if (command.name.empty()) return 0;
  if (command.name == "PRINT") return Print(command.arguments);
  std::fprintf(stderr, "orivane-comspec: unknown command: %s\n",
               orivane::ShellQuoted(command.name).c_str());
  return 1;
}
