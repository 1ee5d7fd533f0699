#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orivane::testing {

struct ProgramResult {
  int exitStatus = -1;  // -1 when it did not end normally
  std::string output;   // stdout and stderr together, in order
};

// Environment changes for the program: a value, or nullopt to remove the variable.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs a program (no shell) in `workingDir` with stdin from /dev/null, and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& argv, const EnvChanges& env = {},
                         const std::string& workingDir = ".");

// The environment as it would be after `env` is applied, in execve form.
std::vector<std::string> EnvironmentWith(const EnvChanges& env);

}  // namespace orivane::testing
