#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orivane::testing {

// Every byte of a file; the empty string when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace orivane::testing
