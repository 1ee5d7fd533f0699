#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/ProgramRunner.h"

namespace orivane::support {

// Every page of `pdf` rendered small and grey by pdftoppm, one after the other: what two PDFs
// that look alike have alike, whatever else (dates, producers, object order) tells them apart.
// The pages pass through `scratch`, a directory, and are gone again.
inline std::string RenderedPdf(const std::string& pdf, const std::filesystem::path& scratch) {
  const std::string prefix = scratch / "rendered";
  const ProgramResult done = RunProgram({"/usr/bin/pdftoppm", "-r", "18", "-gray", pdf, prefix});
  if (done.exitStatus != 0) return "pdftoppm failed: " + done.output;
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    if (entry.path().filename().string().starts_with("rendered")) pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  std::string all;
  for (const auto& page : pages) {
    all += ReadFile(page);
    std::filesystem::remove(page);
  }
  return all;
}

}  // namespace orivane::support
