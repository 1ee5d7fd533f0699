#pragma once

#include "charset/LineDrawing.h"

namespace orivane {

// The line drawing of the terminal the scripting mode's standard output is, read from its terminfo
// entry (TERM), so that text shown there draws the lines its set lacks as the screen does; empty
// when standard output is no terminal, since a file or a pipe must not hold a terminal's switches.
LineDrawing StandardOutputLineDrawing();

}  // namespace orivane
