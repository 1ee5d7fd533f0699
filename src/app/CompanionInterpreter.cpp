#include "app/CompanionInterpreter.h"

#include <unistd.h>

#include <system_error>

namespace orivane {

std::optional<std::filesystem::path> CompanionInterpreterBeside(
    const std::filesystem::path& program) {
  const std::filesystem::path companion = program.parent_path() / "orivane-comspec";
  std::error_code error;
  if (!std::filesystem::is_regular_file(companion, error)) return std::nullopt;
  if (::access(companion.c_str(), X_OK) != 0) return std::nullopt;
  return companion;
}

std::optional<std::string> CommandInterpreterForRun(const char* comspec) {
  if (comspec != nullptr) return comspec;
  // The program's own file, links resolved: the companion is installed beside it, not beside
  // whatever link the user started it through.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  if (const auto companion = CompanionInterpreterBeside(program)) return companion->string();
  return std::nullopt;
}

}  // namespace orivane
