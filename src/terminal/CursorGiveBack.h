#pragma once

#include <string>
#include <string_view>

#include "terminal/KeyDecoder.h"
#include "terminal/TerminalTraits.h"

namespace orivane {

// The colour the run gives the terminal's cursor where it can: white shows on every colour the
// screen uses (the black of the prompts, the blue title, the cyan entry line, the red field),
// where a cursor in the terminal's foreground can vanish on black. As X11 and the emulators
// spell colours.
inline constexpr std::string_view kRunCursorColor = "rgb:ff/ff/ff";

// How the terminfo entry (or what is known of the terminal type) says the cursor's shape and
// colour are given back.
struct CursorControls {
  std::string shapeReset;  // Se: the shape the entry's terminal starts with
  std::string colorSet;    // sets kRunCursorColor; empty where the colour cannot be set
  std::string colorReset;  // the terminal's own colour again; empty where it has no reset
};

// The shape that gives the terminal its own cursor back where nothing more is known: DECSCUSR 0
// (the emulator's configured cursor), the Linux console's default, or nothing.
std::string DefaultShapeGiveBack(CursorStyleControl style);

// The cursor as the user had it, found out at start and given back on every way out. The
// terminal is asked for its shape (DECRQSS for DECSCUSR), and for its colour where there is no
// reset, then for its device attributes, which every terminal answers: that answer ends the
// replies, so a terminal that knows neither question costs no waiting. What it reports is given
// back; else the entry's Se; else the default.
class CursorGiveBack {
 public:
  CursorGiveBack(CursorStyleControl style, CursorControls controls);

  // The bytes that ask; empty where there is nothing to ask (the Linux console knows neither).
  std::string Question() const;
  // A reply read from the terminal; true when it is the device attributes, the last one.
  bool Take(const TerminalReply& reply);

  // The bytes that give the shape back.
  std::string Shape() const;
  // The bytes that give the run's cursor its colour; empty where it is not to be set, as where
  // the terminal's own colour could not be found to give back.
  std::string RunColor() const;
  // The bytes that give the terminal's own colour back.
  std::string ColorBack() const;

 private:
  CursorStyleControl style_;
  CursorControls controls_;
  std::string reportedShape_;  // the DECSCUSR number the terminal said it has
  std::string reportedColor_;  // the colour the terminal said its cursor has
};

}  // namespace orivane
