#pragma once

namespace orivane {

// How a start of the program runs.
enum class ProgramMode {
  kInteractive,    // no arguments, on a terminal: the interactive run
  kScripting,      // any argument, or text arriving on standard input
  kNeedsTerminal,  // no arguments, standard input a terminal but standard output not
};

ProgramMode ChooseProgramMode(int argc, bool inputIsTerminal, bool outputIsTerminal);

// What a start that needs a terminal says on standard error.
inline constexpr const char* kNeedsTerminalMessage =
    "orivane: needs a terminal: standard input and standard output must both be one.\n"
    "orivane: to write a banner from a script, see 'orivane --help'.\n";

}  // namespace orivane
