#pragma once
// Pictures the scripting mode draws, read back by tools of their own: poppler's pdfinfo and
// pdftoppm, xmllint, netpbm's pngtopnm. A test whose tool is missing is skipped.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/Files.h"
#include "support/GreyPages.h"
#include "support/PictureReaders.h"
#include "support/ProgramRunner.h"

namespace orivane::support {

inline bool HasTool(const char* path) { return ::access(path, X_OK) == 0; }

constexpr char kPdfInfo[] = "/usr/bin/pdfinfo";
constexpr char kPdfToPpm[] = "/usr/bin/pdftoppm";
constexpr char kXmlLint[] = "/usr/bin/xmllint";
constexpr char kPngToPnm[] = "/usr/bin/pngtopnm";

// Every page of a PDF rendered grey at `dpi`, in order.
inline std::vector<GreyPage> RenderPages(const std::filesystem::path& pdf, int dpi) {
  ReadPicture read = RenderPicture(PictureReader::kPoppler, pdf, dpi, pdf.parent_path());
  EXPECT_EQ(read.problem, "");
  return std::move(read.pages);
}

}  // namespace orivane::support
