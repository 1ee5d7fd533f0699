#include "app/ProgramMode.h"

namespace orivane {

ProgramMode ChooseProgramMode(int argc, bool inputIsTerminal, bool outputIsTerminal) {
  if (argc > 1) return ProgramMode::kScripting;
  // `echo Hi | orivane`: the text comes from standard input.
  if (!inputIsTerminal) return ProgramMode::kScripting;
  if (!outputIsTerminal) return ProgramMode::kNeedsTerminal;
  return ProgramMode::kInteractive;
}

}  // namespace orivane
