#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace orivane::support {

struct ProgramResult {
  int exitStatus = -1;  // -1 when it did not end normally
  std::string output;   // stdout and stderr together, in order
};

// Runs a program (no shell) in `workingDir` with stdin from /dev/null and the clean environment
// with `env` applied (support/ChildProcess.h), and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& argv, const EnvChanges& env = {},
                         const std::string& workingDir = ".");

// The output with each message on one line again: orivane-comspec goes on with a long message in
// lines indented by two blanks, to fit the screen it is read under.
std::string Unwrapped(const std::string& output);

}  // namespace orivane::support
