/*
 * Picks a run's command interpreter: the value of COMSPEC when set, else an executable
 * orivane-comspec beside the program's own file, else nullopt.
 */
#include "app/CompanionInterpreter.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "loading/ProgramPlace.h"

namespace orivane {

std::optional<std::filesystem::path> CompanionInterpreterBeside(
    const std::filesystem::path& program) {
  const std::filesystem::path companion = program.parent_path() / "orivane-comspec";
  std::error_code error;
  // X_OK also succeeds on a searchable directory, so the file type is checked first.
  if (!std::filesystem::is_regular_file(companion, error)) return std::nullopt;
  if (::access(companion.c_str(), X_OK) != 0) return std::nullopt;
  return companion;
}

std::optional<std::string> CommandInterpreterForRun(const char* comspec) {
  // Even an empty COMSPEC counts as set and is returned as it is.
  if (comspec != nullptr) return comspec;
  // The companion is installed beside the program's own file, not beside whatever link the
  // user started it through.
  const std::string program = ProgramFile();
  // With an empty path the companion would be looked up in the working directory.
  if (program.empty()) return std::nullopt;
  if (const auto companion = CompanionInterpreterBeside(program)) return companion->string();
  return std::nullopt;
}

std::optional<std::string> CommandInterpreterFromEnvironment() {
  return CommandInterpreterForRun(std::getenv("COMSPEC"));
}

}  // namespace orivane
