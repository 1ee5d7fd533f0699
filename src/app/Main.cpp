/*
 * Chooses between a script run, a refusal and an interactive run from the argument count and
 * whether standard input and output are terminals, and exits with the chosen path's status.
 */
#include <unistd.h>

#include <cstdio>

#include "app/CompanionInterpreter.h"
#include "app/MainSequence.h"
#include "app/ProgramMode.h"
#include "app/ScriptTerminal.h"
#include "app/TerminalHost.h"
#include "errors/ProblemReport.h"
#include "script/RunScript.h"

int main(int argc, char** argv) {
  switch (
      orivane::ChooseProgramMode(argc, ::isatty(STDIN_FILENO) != 0, ::isatty(STDOUT_FILENO) != 0)) {
    case orivane::ProgramMode::kScripting:
      return orivane::RunScript(argc, argv, orivane::StandardOutputLineDrawing());
    case orivane::ProgramMode::kNeedsTerminal:
      // Standard output is a file or pipe here, so the message must stay out of it.
      std::fputs((orivane::ProblemLine(orivane::kNeedsTerminal) +
                  orivane::ProblemLine(orivane::kScriptingHint))
                     .c_str(),
                 stderr);
      return 1;
    case orivane::ProgramMode::kInteractive:
      break;
  }
  const auto interpreter = orivane::CommandInterpreterFromEnvironment();
  // Capturing by reference works because HostOnTerminal calls the function before it returns,
  // while interpreter still exists.
  return orivane::HostOnTerminal([&interpreter](orivane::Console& console) {
    return orivane::RunBannerMaker(console, interpreter);
  });
}
