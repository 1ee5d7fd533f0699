#pragma once

namespace orivane {

// The scripting mode: the banner of the command line's TEXT (or of standard input), written
// where the options say. Returns the exit status: 0 done, 1 a failure, 2 a usage error.
int RunScript(int argc, char** argv);

}  // namespace orivane
