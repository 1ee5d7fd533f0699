#pragma once

#include <string>

#include "console/Cell.h"
#include "golden/Scenario.h"
#include "terminal/CursorGiveBack.h"
#include "terminal/TerminalTraits.h"

namespace orivane::support {

// The one terminal every scenario is painted for: xterm-256color as its terminfo entry reads (256
// colours, so bright ones by SGR 90-97; no 24-bit colour; erasing in the colour in force; the
// cursor's shape by DECSCUSR), written in UTF-8, in a window of 80x25. Fixed here rather than read
// from the machine's terminfo and locale, so the recordings are the same on every machine.
inline constexpr TerminalTraits kProfileTraits{true, false, true, CursorStyleControl::kDecscusr,
                                               false};
inline constexpr int kProfileRows = 25;
inline constexpr int kProfileColumns = 80;
// How xterm-256color's entry sets its cursor's colour and gives it back: Cs with the run's
// colour, and Cr.
inline CursorControls ProfileCursorControls() {
  return CursorControls{"\x1b]12;rgb:aa/aa/aa\x07", "\x1b]112\x07"};
}
// What the terminal answers to the questions about its cursor: its shape (a blinking block, as
// libvterm reports its own) and its device attributes; not its colour, nor its name.
inline const TerminalReply kProfileReplies[] = {
    {TerminalReply::kControlString, "1$r1 q"},
    {TerminalReply::kDeviceAttributes, "?1;2"},
};
// The cursor the terminal's host takes over at start.
inline constexpr CursorState kFoundCursor{1, 1, CursorShape{6, 7}, true};

struct Recording {
  std::string text;      // the whole recording, as its file holds it
  std::string start;     // the bytes sent to the terminal before the first frame
  std::string giveBack;  // the bytes that gave the terminal back at the end
};

// Runs the scenario whole, in a fresh directory of its own, and records it.
Recording Record(const Scenario& scenario);

}  // namespace orivane::support
