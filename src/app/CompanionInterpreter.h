#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orivane {

// The command interpreter that comes with Orivane, installed in the same directory as `program`,
// when it is there and may be run.
std::optional<std::filesystem::path> CompanionInterpreterBeside(
    const std::filesystem::path& program);

// The command interpreter a run prints through. A PC's environment always names its command
// interpreter; a Linux one has no COMSPEC at all. Where `comspec` (the environment's COMSPEC) is
// absent, it is the companion beside the running program, so that printing works out of the box;
// a COMSPEC that is set, even to nothing, is the user's. None when neither is there.
std::optional<std::string> CommandInterpreterForRun(const char* comspec);

// CommandInterpreterForRun of this process's own COMSPEC: the interpreter an interactive run
// prints through.
std::optional<std::string> CommandInterpreterFromEnvironment();

}  // namespace orivane
