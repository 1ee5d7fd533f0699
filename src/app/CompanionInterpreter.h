#pragma once

#include <filesystem>
#include <optional>

namespace orivane {

// The command interpreter that comes with Orivane, installed in the same directory as `program`,
// when it is there and may be run.
std::optional<std::filesystem::path> CompanionInterpreterBeside(
    const std::filesystem::path& program);

// A PC's environment always names its command interpreter; a Linux one has no COMSPEC at all.
// Where it has none, the run's environment is given the companion beside the running program, so
// that printing works out of the box. A COMSPEC that is set, even to nothing, is the user's and
// stays as it is.
void NameCompanionInterpreter();

}  // namespace orivane
