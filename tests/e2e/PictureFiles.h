#pragma once
// Pictures the scripting mode draws, read back by tools of their own: poppler's pdfinfo and
// pdftoppm, xmllint, netpbm's pngtopnm. A test whose tool is missing is skipped.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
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

// A binary PGM (P5, maxval 255) as pdftoppm -gray and pngtopnm write one, or a binary PBM (P4,
// a bit a pixel, 1 black), as pngtopnm writes a black and white PNG, made grey (0 and 255).
inline GreyPicture ReadPgm(const std::string& bytes) {
  GreyPicture picture;
  std::size_t at = 0;
  std::vector<int> numbers;
  const bool bits = bytes.compare(0, 2, "P4") == 0;
  if (!bits && bytes.compare(0, 2, "P5") != 0) return picture;
  const std::size_t fields = bits ? 2 : 3;
  at = 2;
  while (numbers.size() < fields && at < bytes.size()) {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    if (at < bytes.size() && bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
      continue;
    }
    int value = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
      value = value * 10 + (bytes[at++] - '0');
    }
    numbers.push_back(value);
  }
  ++at;  // the one white space after the maximum (after the height, in a PBM)
  if (numbers.size() < fields) return picture;
  picture.width = numbers[0];
  picture.height = numbers[1];
  if (bits) {
    const std::size_t row = (static_cast<std::size_t>(picture.width) + 7) / 8;
    if (bytes.size() - at != row * picture.height) return {};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const auto byte = static_cast<unsigned char>(bytes[at + y * row + x / 8]);
        picture.pixels += ((byte >> (7 - x % 8)) & 1u) ? '\0' : '\xFF';
      }
    }
    return picture;
  }
  picture.pixels = bytes.substr(at);
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    picture = {};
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
