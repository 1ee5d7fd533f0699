#pragma once

#include <string>
#include <utility>
#include <vector>

#include "charset/LineDrawing.h"
#include "terminal/CursorGiveBack.h"
#include "terminal/TerminalTraits.h"
#include "text/Bytes.h"

namespace orivane {

// What the terminfo entry of a terminal type says, as far as the run needs it.
struct TerminfoEntry {
  bool usable = false;
  std::string problem;  // why not, for the user
  TerminalTraits traits;
  // Key sequences of this terminal and the PC keys they stand for.
  std::vector<std::pair<std::string, Bytes>> keys;
  // Its line drawing, as ReadLineDrawing reads it.
  LineDrawing lineDrawing;
  // How its cursor's shape and colour are given back.
  CursorControls cursor;
};

// Reads the entry of `term`, the value of TERM. Without a type (null or empty), without an entry
// or without cursor addressing (dumb, a printing terminal) the terminal is not usable.
// `colorTerm` is the value of COLORTERM (may be null), where emulators say that they take 24-bit
// colour even when the entry does not.
TerminfoEntry ReadTerminfo(const char* term, const char* colorTerm, int fd);

// The line drawing of terminal type `term`; empty when it has no entry, when its entry has none,
// no way back to the ordinary characters, or says the terminal ignores it when it takes UTF-8
// (U8).
LineDrawing ReadLineDrawing(const char* term, int fd);

}  // namespace orivane
