// Runs the fuzz inputs in the given directories (or single files, such as a crash libFuzzer
// left) through the same checks as the fuzz target, so a plain build replays the seed corpus and
// every fault found so far.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "FuzzCase.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const fs::path given(argv[i]);
    if (fs::is_directory(given)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(given)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else if (fs::is_regular_file(given)) {
      files.push_back(given);
    } else {
      std::cerr << given.string() << ": no such file or directory\n";
      return 2;
    }
  }
  // No inputs at all is a wrong path, not a pass.
  if (files.empty()) {
    std::cerr << "usage: " << argv[0] << " CORPUS_DIR_OR_FILE...  (found no inputs)\n";
    return 2;
  }
  std::sort(files.begin(), files.end());

  int failed = 0;
  for (const fs::path& file : files) {
    const std::vector<std::uint8_t> input = Contents(file);
    if (const auto failure = orivane::RunFuzzCase(input.data(), input.size())) {
      std::cout << "FAILED " << file.string() << ": " << *failure << '\n';
      ++failed;
    } else {
      std::cout << "ran    " << file.string() << " (" << input.size() << " bytes)\n";
    }
  }
  std::cout << files.size() << " inputs, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}
