#pragma once

#include <spawn.h>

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

// Starts a program (no shell, not looked up on PATH) with the environment as after `env` applied,
// the file actions and attributes given (either may be null); posix_spawn's error, 0 when it
// started as `pid`.
int SpawnProgram(pid_t& pid, const std::vector<std::string>& argv, const EnvChanges& env,
                 const posix_spawn_file_actions_t* actions, const posix_spawnattr_t* attributes);

// The environment as it would be after `env` is applied, in execve form.
std::vector<std::string> EnvironmentWith(const EnvChanges& env);

}  // namespace orivane::testing
