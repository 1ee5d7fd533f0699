#pragma once

#include "charset/LineDrawing.h"

namespace orivane {

// The scripting mode: the banner of the command line's TEXT (or of standard input), written
// where the options say. `lineDrawing` is the line drawing of the terminal standard output is,
// if it is one and its entry has it: text shown there draws the lines its set lacks with it.
// Returns the exit status: 0 done, 1 a failure, 2 a usage error.
int RunScript(int argc, char** argv, const LineDrawing& lineDrawing = {});

}  // namespace orivane
