#include "script/PictureOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <bitset>
#include <optional>
#include <unordered_map>
#include <utility>
#include <string_view>

#include "cp437/ShellQuote.h"
#include "engine/BannerBlocks.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"
#include "errors/ProblemReport.h"
#include "script/Cp437Text.h"
#include "script/OutputFile.h"
#include "spooler/BannerFileLines.h"
#include "spooler/RegularFile.h"

namespace orivane {

namespace {

PictureFormat PictureFormatOf(Format format) {
  switch (format) {
    case Format::kSvg:
      return PictureFormat::kSvg;
    case Format::kPng:
      return PictureFormat::kPng;
    default:
      return PictureFormat::kPdf;
  }
}

// The file that was being written, taken away so that what is left of it never looks whole.
// Through a link it is the file the link leads to that was written.
bool RemoveBegun(const std::string& name) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
  return ::unlink(real ? real.get() : name.c_str()) == 0;
}

}  // namespace

namespace {

// The cells of the letters of other fonts that code page 437 lacks, as entered: each a byte of
// its own that no other cell of the banner holds, with its glyph.
std::unordered_map<char32_t, char> OwnCells(const BannerText& text,
                                            std::vector<PictureGlyph>& glyphs) {
  std::unordered_map<char32_t, char> cells;
  std::bitset<256> used;
  // Blanks, and the bytes a line end is made of, are never a letter's.
  for (const std::size_t kept : {0x00, 0x0A, 0x0D, 0x20, 0xDB}) used.set(kept);
  for (const char32_t letter : text.letters) {
    used.set(static_cast<unsigned char>(AsEnteredCell(letter)));
  }
  std::size_t next = 1;
  for (const char32_t letter : text.letters) {
    if (CharacterToCp437(letter) || cells.contains(letter)) continue;
    while (next < 256 && used.test(next)) ++next;
    if (next == 256) break;
    used.set(next);
    cells.emplace(letter, static_cast<char>(next));
    const GlyphImage image = text.fonts->Glyph(letter);
    PictureGlyph glyph{static_cast<std::uint8_t>(next), image.Width(), image.Height(), {}};
    for (int j = 1; j <= image.Height(); ++j) {
      for (int k = 1; k <= image.Width(); ++k) glyph.dots.push_back(image(k, j));
    }
    glyphs.push_back(std::move(glyph));
  }
  return cells;
}

}  // namespace

std::vector<std::string> BannerLinesOf(const BannerText& text, const ScriptOptions& options,
                                       std::vector<PictureGlyph>* glyphs) {
  // The banner file's bytes, from the blocks the other formats write, split as a banner file
  // read back is: the two are the same lines by construction.
  const FontWindow window = MachineFontWindow(FontTable());
  const char fill = static_cast<char>(options.fill.value_or(0));
  BannerBlocks blocks(
      window, options.scale,
      options.fill ? std::optional<std::string_view>(std::string_view(&fill, 1)) : std::nullopt, {},
      text.Rows());
  BannerFileLines lines;
  const auto feed = [&lines](std::string_view block) {
    lines.Feed(block);
    return true;
  };
  if (glyphs == nullptr || options.fill || !text.fonts) {
    PutBlocks(text, blocks, feed);
  } else {
    const std::unordered_map<char32_t, char> cells = OwnCells(text, *glyphs);
    PutBlocks(text, blocks, feed, [&cells](char32_t letter) {
      const auto found = cells.find(letter);
      return found != cells.end() ? found->second : AsEnteredCell(letter);
    });
  }
  return lines.Finish();
}

Result<std::vector<std::string>> ReadBannerLines(const std::string& name) {
  const std::string shown = ShellQuoted(name);
  const RegularFile opened = OpenRegularFile(name);
  if (opened.kind != nullptr) {
    return Failure{shown + ": it is " + opened.kind + ", not a regular file"};
  }
  if (opened.fd < 0) return Failure{SystemFailure(shown, opened.error)};
  const int fd = opened.fd;
  // Split as the spooler splits the file it prints: only CR LF ends a line.
  BannerFileLines lines;
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return Failure{SystemFailure(shown, error)};
    }
    if (got == 0) break;
    lines.Feed({buffer, static_cast<std::size_t>(got)});
  }
  ::close(fd);
  return lines.Finish();
}

PictureRequest PictureRequestFor(const ScriptOptions& options, std::vector<std::string> lines) {
  PictureRequest request;
  request.format = PictureFormatOf(OutputFormat(options));
  request.lines = std::move(lines);
  request.solid = options.solid;
  request.fit = options.fit;
  request.dpi = options.dpi;
  if (!options.paper) {
    request.defaultPaper = true;
  } else {
    request.strip = options.paper->strip;
    request.defaultPaper = options.paper->width == 0;
    request.pageWidth = options.paper->width;
    // A strip's length is the banner's own; the sheet's is never read.
    request.pageLength = options.paper->strip ? 1 : options.paper->length;
  }
  return request;
}

Result<> WritePicture(const ScriptOptions& options, const PictureRequest& request) {
  const PictureOutcome possible = CheckPicture(request);
  if (!possible.drawn) return Failure{possible.problem, possible.refused};

  const bool toFile = options.output != "-";
  const std::string shown = toFile ? ShellQuoted(options.output) : "standard output";
  int fd = STDOUT_FILENO;
  if (toFile) {
    fd = OpenOutputFile(options.output);
    if (fd < 0) return Failure{SystemFailure(shown, errno)};
  }
  PictureOutcome drawn = DrawPicture(request, fd);
  if (toFile && ::close(fd) != 0 && drawn.drawn) {
    drawn = {false, {}, false, errno};
  }
  if (drawn.drawn) return {};
  std::string why =
      drawn.writeError != 0 ? SystemFailure(shown, drawn.writeError) : shown + ": " + drawn.problem;
  struct stat status {};
  if (toFile && ::stat(options.output.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    why += RemoveBegun(options.output) ? " (the unfinished " + shown + " is removed)"
                                       : " (the unfinished " + shown + " could not be removed)";
  }
  return Failure{why};
}

}  // namespace orivane
