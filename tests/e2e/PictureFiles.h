#pragma once
// Pictures the scripting mode draws, read back by tools of their own: poppler's pdfinfo and
// pdftoppm, xmllint, netpbm's pngtopnm. A test whose tool is missing is skipped.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/GreyPages.h"
#include "support/ProgramRunner.h"

namespace orivane::support {

inline bool HasTool(const char* path) { return ::access(path, X_OK) == 0; }

constexpr char kPdfInfo[] = "/usr/bin/pdfinfo";
constexpr char kPdfToPpm[] = "/usr/bin/pdftoppm";
constexpr char kXmlLint[] = "/usr/bin/xmllint";
constexpr char kPngToPnm[] = "/usr/bin/pngtopnm";

// A grey picture, a byte a pixel, 0 black.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::string pixels;

  unsigned char At(int x, int y) const {
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]);
  }
  bool Ink(int x, int y) const { return At(x, y) < 128; }
};

// A netpbm picture as pdftoppm -gray and pngtopnm write one (a PBM of a black and white PNG, a
// PGM of anything else), as grey bytes; an empty picture when it is none.
inline GreyPicture ReadPgm(const std::string& bytes) {
  const GreyPage page = ReadNetpbm(bytes);
  GreyPicture picture{page.width, page.height, std::string(page.ink.size(), '\0')};
  for (std::size_t i = 0; i < page.ink.size(); ++i) {
    picture.pixels[i] = static_cast<char>(255 - page.ink[i]);
  }
  return picture;
}

// Every page of a PDF rendered grey at `dpi`, in order.
inline std::vector<GreyPicture> RenderPages(const std::filesystem::path& pdf, int dpi) {
  const std::filesystem::path prefix = pdf.parent_path() / (pdf.stem().string() + "-page");
  const ProgramResult rendered =
      RunProgram({kPdfToPpm, "-gray", "-r", std::to_string(dpi), pdf.string(), prefix.string()});
  EXPECT_EQ(rendered.exitStatus, 0) << rendered.output;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(pdf.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix.filename().string(), 0) == 0 && entry.path().extension() == ".pgm") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<GreyPicture> pages;
  for (const auto& file : files) pages.push_back(ReadPgm(ReadFile(file)));
  return pages;
}

}  // namespace orivane::support
