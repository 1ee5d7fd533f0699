#pragma once
// A picture rendered by the programs people read it with, each independent of the one that wrote
// it: a PDF by poppler (pdftoppm), MuPDF (mutool draw) and Ghostscript (gs), an SVG by librsvg
// (rsvg-convert), a PNG decoded by netpbm (pngtopnm). Each gives grey pages at a resolution
// asked for, read back through files in a scratch directory that are removed once read.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/GreyPages.h"
#include "support/ProgramRunner.h"

namespace orivane::support {

enum class PictureReader { kPoppler, kMupdf, kGhostscript, kRsvg, kNetpbm };

inline const char* ReaderName(PictureReader reader) {
  switch (reader) {
    case PictureReader::kPoppler:
      return "poppler";
    case PictureReader::kMupdf:
      return "mupdf";
    case PictureReader::kGhostscript:
      return "ghostscript";
    case PictureReader::kRsvg:
      return "rsvg";
    case PictureReader::kNetpbm:
      return "netpbm";
  }
  return "?";
}

// The program a reader is, to tell a missing tool from a failing one.
inline const char* ReaderProgram(PictureReader reader) {
  switch (reader) {
    case PictureReader::kPoppler:
      return "/usr/bin/pdftoppm";
    case PictureReader::kMupdf:
      return "/usr/bin/mutool";
    case PictureReader::kGhostscript:
      return "/usr/bin/gs";
    case PictureReader::kRsvg:
      return "/usr/bin/rsvg-convert";
    case PictureReader::kNetpbm:
      return "/usr/bin/pngtopnm";
  }
  return "";
}

inline bool HasReader(PictureReader reader) {
  return ::access(ReaderProgram(reader), X_OK) == 0 &&
         (reader != PictureReader::kRsvg || HasReader(PictureReader::kNetpbm));
}

struct ReadPicture {
  std::string problem;  // empty when the reader ended well; else what it said
  std::string said;     // what the reader wrote on its standard error and output
  std::vector<GreyPage> pages;
};

namespace readers {

// Runs `argv`, standard output into `out` when one is named.
inline ProgramResult RunInto(std::vector<std::string> argv, const std::string& out = {}) {
  if (out.empty()) return RunProgram(argv);
  argv.insert(argv.begin(), {"/bin/sh", "-c", "out=$1; shift; exec \"$@\" > \"$out\"", "sh", out});
  return RunProgram(argv);
}

// The pages `prefix` names in `scratch`, in the order of their numbers, each removed once read.
inline std::vector<GreyPage> TakePages(const std::filesystem::path& scratch,
                                       const std::string& prefix) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    if (entry.path().filename().string().starts_with(prefix)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<GreyPage> pages;
  for (const auto& file : files) {
    pages.push_back(ReadNetpbm(ReadFile(file)));
    std::filesystem::remove(file);
  }
  return pages;
}

}  // namespace readers

// `file` rendered grey by `reader` at `dpi` pixels an inch, its pages passing through `scratch`.
inline ReadPicture RenderPicture(PictureReader reader, const std::filesystem::path& file, int dpi,
                                 const std::filesystem::path& scratch) {
  const std::string prefix = std::string(ReaderName(reader)) + "-page";
  const std::string pages = (scratch / prefix).string();
  const std::string resolution = std::to_string(dpi);
  ProgramResult done;
  switch (reader) {
    case PictureReader::kPoppler:
      done = readers::RunInto({ReaderProgram(reader), "-gray", "-r", resolution, file, pages});
      break;
    case PictureReader::kMupdf:
      done = readers::RunInto({ReaderProgram(reader), "draw", "-q", "-r", resolution, "-c", "gray",
                               "-o", pages + "-%05d.pgm", file});
      break;
    case PictureReader::kGhostscript:
      done = readers::RunInto({ReaderProgram(reader), "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                               "-sDEVICE=pgmraw", "-r" + resolution,
                               "-sOutputFile=" + pages + "-%05d.pgm", file});
      break;
    case PictureReader::kRsvg: {
      const std::string png = (scratch / "rsvg.png").string();
      done = readers::RunInto({ReaderProgram(reader), "-d", resolution, "-p", resolution, "-b",
                               "white", "-f", "png", "-o", png, file});
      if (done.exitStatus == 0) {
        done = readers::RunInto({ReaderProgram(PictureReader::kNetpbm), png}, pages + "-1.pnm");
      }
      std::filesystem::remove(png);
      break;
    }
    case PictureReader::kNetpbm:
      done = readers::RunInto({ReaderProgram(reader), file}, pages + "-1.pnm");
      break;
  }
  ReadPicture read;
  read.said = done.output;
  if (done.exitStatus != 0) {
    read.problem = std::string(ReaderName(reader)) + " ended with status " +
                   std::to_string(done.exitStatus) + ": " + done.output;
  }
  read.pages = readers::TakePages(scratch, prefix);
  return read;
}

}  // namespace orivane::support
