// orivane-comspec: the small command interpreter Orivane hands its print command to.
//
//   orivane-comspec /C command line...
//
// runs one command and returns. The one command it knows is PRINT file..., which queues each
// file with the CUPS scheduler as a job of its own, printed as the printer takes it best (a PDF
// picture of the banner on its media, text for a text-only printer, the file's own bytes for a
// raw queue), or as ORIVANE_PRINT_AS asks. --help says how to call it, --version which Orivane
// it belongs to. Everything it says on standard error begins with its name, as the messages of
// orivane do with theirs: the user sees them under the interactive run's screen, where nothing
// else tells whose they are.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comspec/CommandLine.h"
#include "errors/ShellQuote.h"
#include "spooler/PrintingNeeds.h"
#include "spooler/Spooler.h"
#include "version/Version.h"

namespace {

constexpr char kName[] = "orivane-comspec";

// One message on standard error: the program's name, a colon, the words. It is read on the
// interactive run's 80-column screen, so a message that would reach the last column goes on in
// lines of its own, indented, broken at blanks.
void Say(const std::string& words) {
  constexpr std::size_t kWidth = 79;
  const std::string message = std::string(kName) + ": " + words;
  std::string lines;
  std::size_t start = 0;
  std::string indent;
  while (indent.size() + message.size() - start > kWidth) {
    const std::size_t room = kWidth - indent.size();
    const std::size_t blank = message.rfind(' ', start + room);
    if (blank == std::string::npos || blank <= start) break;
    lines += indent + message.substr(start, blank - start) + '\n';
    start = blank + 1;
    indent = "  ";
  }
  lines += indent + message.substr(start) + '\n';
  std::fwrite(lines.data(), 1, lines.size(), stderr);
}

// What PRINT says, after the program's name and the command's.
void SayForPrint(const std::string& words) { Say("PRINT: " + words); }

// Standard output written whole, or the status says it was not.
int Flushed() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

// The same lines as orivane --version, in the GNU form for a program that is part of a larger
// package, so both programs of a release say the same.
int ShowVersion() {
  std::printf("%s (Orivane) %.*s\n%.*s\nLicense: MIT <https://opensource.org/license/mit>\n", kName,
              static_cast<int>(orivane::kVersion.size()), orivane::kVersion.data(),
              static_cast<int>(orivane::kCopyright.size()), orivane::kCopyright.data());
  return Flushed();
}

int ShowHelp() {
  std::printf(
      "Usage: %s /C COMMAND [ARGUMENT]...\n"
      "  or:  %s OPTION\n"
      "Run one command line and return, as the command interpreter COMSPEC names;\n"
      "Orivane's interactive run hands it /C PRINT NAME.BAN to print its banner.\n"
      "\n"
      "  /C, /c       run the command line after it, as one argument or several\n"
      "  --help       display this help and exit\n"
      "  --version    output version information and exit\n"
      "\n"
      "The one command is PRINT FILE..., which sends each FILE to the printer.\n"
      "Exit status: 0 if the command did its work, 1 if not, 2 for a wrong call.\n"
      "The printing and its environment: man %s\n",
      kName, kName, kName);
  return Flushed();
}

// A wrong call, said in the GNU form, with where to read how to call it.
int Usage(const std::string& problem) {
  Say(problem);
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kName);
  return 2;
}

// What printing needs, said after the spooler has refused a job.
void SayWhatPrintingNeeds() {
  for (const std::string& line : orivane::PrintingNeeds()) SayForPrint(line);
}

// PRINT: queues each file with the spooler. The interpreter's exit status is 0 when it took them.
int Print(const std::vector<std::string>& files) {
  if (files.empty()) {
    SayForPrint("no file named");
    return 1;
  }
  const orivane::SpoolerWarning warn = [](const std::string& warning) { SayForPrint(warning); };
  const orivane::SpoolOutcome outcome = orivane::SendToSpooler(
      files, std::nullopt, warn, {.as = orivane::PrintAsFromEnvironment(warn)});
  if (outcome.accepted) return 0;
  SayForPrint(outcome.problem);
  if (outcome.refusal == orivane::SpoolOutcome::kSpoolerRefused) SayWhatPrintingNeeds();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command line: give /C and a command");
  const std::string_view runSwitch = argv[1];
  if (runSwitch == "--version") return ShowVersion();
  if (runSwitch == "--help") return ShowHelp();
  if (runSwitch != "/C" && runSwitch != "/c") {
    return Usage("unknown switch " + orivane::ShellQuoted(runSwitch) +
                 ": the command line follows /C");
  }
  // The command line may come as one argument or as several; either way it is one line.
  std::string line;
  for (int i = 2; i < argc; ++i) {
    if (i > 2) line += ' ';
    line += argv[i];
  }
  const orivane::comspec::Command command = orivane::comspec::ParseCommandLine(line);
  if (command.name.empty()) return 0;
  if (command.name == "PRINT") return Print(command.arguments);
  Say("unknown command: " + orivane::ShellQuoted(command.name));
  return 1;
}
