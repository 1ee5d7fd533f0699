/*
 * Reads the kernel's link to the running executable for its path, and cuts that path at the last
 * slash for the folder.
 */
#include "loading/ProgramPlace.h"

#include <filesystem>
#include <system_error>

namespace orivane {

std::string ProgramFile() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.string();
}

std::string ProgramFolder() {
  const std::string program = ProgramFile();
  const std::size_t slash = program.rfind('/');
  // A program directly in the root folder also gives an empty string, its only slash being at 0.
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace orivane
