#pragma once

namespace orivane {

// How a start of the program runs.
enum class ProgramMode {
  kInteractive,    // no arguments, on a terminal: the interactive run
  kScripting,      // any argument, or text arriving on standard input
  kNeedsTerminal,  // no arguments, standard input a terminal but standard output not
};

ProgramMode ChooseProgramMode(int argc, bool inputIsTerminal, bool outputIsTerminal);

// What a start that needs a terminal says after why: where the other way of running is told.
inline constexpr const char* kScriptingHint =
    "to write a banner from a script, see 'orivane --help'";

}  // namespace orivane
