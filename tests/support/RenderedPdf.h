#pragma once

#include <filesystem>
#include <string>

#include "support/PictureReaders.h"

namespace orivane::support {

// Every page of `pdf` rendered small and grey by poppler, one after the other: what two PDFs
// that look alike have alike, whatever else (dates, producers, object order) tells them apart.
// The pages pass through `scratch`, a directory, and are gone again.
inline std::string RenderedPdf(const std::string& pdf, const std::filesystem::path& scratch) {
  const ReadPicture read = RenderPicture(PictureReader::kPoppler, pdf, 18, scratch);
  if (!read.problem.empty()) return read.problem;
  std::string all;
  for (const GreyPage& page : read.pages) {
    all += std::to_string(page.width) + "x" + std::to_string(page.height) + "\n";
    all.append(page.ink.begin(), page.ink.end());
  }
  return all;
}

}  // namespace orivane::support
