#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/KeyDecoder.h"
#include "terminal/TerminalTraits.h"

namespace orivane {

// The colour the run gives the terminal's cursor where the terminal's own would be hard to see on
// the run's black: light grey shows on every colour the screen uses, and unlike white it is not
// the background xterm draws a block cursor's character in. As X11 and the emulators spell it.
inline constexpr std::string_view kRunCursorColor = "rgb:aa/aa/aa";

// How the terminfo entry (or what is known of the terminal type) says the cursor's colour is set
// and given back.
struct CursorControls {
  std::string colorSet;    // sets kRunCursorColor; empty where the colour cannot be set
  std::string colorReset;  // the terminal's own colour again; empty where it has no reset
};

// Terminals known by what they say of themselves, where that changes how the cursor is given
// back. kOther is one that has named itself as something else.
enum class KnownTerminal { kUnknown, kOther, kKitty, kKonsole, kTmux, kScreen };

// The terminal as its own variables name it: the innermost one first, since an emulator's
// variables are passed on to a multiplexer run in it (and to any program started from it).
KnownTerminal TerminalFromEnvironment(const char* kittyWindowId, const char* konsoleVersion,
                                      const char* tmux, const char* screen);

// Whether a DECSCUSR 0 brings back the shape the terminal's user configured, whatever a program
// set before. tmux draws its own default (the outer terminal's Se) instead.
bool ResetRestoresConfiguredShape(KnownTerminal terminal);

// The contrast of a colour as a terminal reports it (rgb:R/G/B with 1 to 4 hex digits each, or
// #RGB forms) against black, as WCAG reckons it: 1 for black, 21 for white; nothing for a form
// it cannot read.
std::optional<double> ContrastAgainstBlack(std::string_view color);

// The cursor as the user had it, found out at start and given back on every way out. The
// terminal is asked for its shape (DECRQSS for DECSCUSR), its name and version (XTVERSION) and its
// cursor's colour (where the colour can be set), then for its device attributes, which every
// terminal answers: that answer ends the replies, so a terminal that knows none of the others
// costs no waiting.
//
// The shape: a terminal whose DECSCUSR 0 restores its configured shape gets that; else the shape
// it reported; one that can neither report nor reset its shape has it left alone all the run.
// The colour: changed only where the terminal's own is hard to see on black (or unknown), and
// given back as reported, or by the terminal's reset; where it was not changed nothing is sent.
class CursorGiveBack {
 public:
  CursorGiveBack(CursorStyleControl style, CursorControls controls,
                 KnownTerminal fromEnvironment = KnownTerminal::kUnknown);

  // The bytes that ask; empty where there is nothing to ask (the Linux console knows neither).
  std::string Question() const;
  // A reply read from the terminal; true when it is the device attributes, the last one.
  bool Take(const TerminalReply& reply);

  // The bytes that give the shape back; nothing where the run is to leave the shape alone.
  std::optional<std::string> ShapeBack() const;
  // Decides on the cursor's colour once the answers are in: the bytes that give the run's cursor
  // its colour, empty where the terminal's own is left as it is.
  std::string ChangeColor();
  // The bytes that give the terminal's own colour back; empty where the run did not change it.
  std::string ColorBack() const;

  KnownTerminal Terminal() const;

 private:
  CursorStyleControl style_;
  CursorControls controls_;
  KnownTerminal fromEnvironment_;
  std::optional<KnownTerminal> fromVersion_;  // what the terminal said its name is
  std::string reportedShape_;                 // the DECSCUSR number the terminal said it has
  std::string reportedColor_;                 // the colour the terminal said its cursor has
  bool colorChanged_ = false;
};

}  // namespace orivane
