#include "script/PictureOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "cp437/ShellQuote.h"
#include "engine/BannerBlocks.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"
#include "errors/ProblemReport.h"
#include "script/OutputFile.h"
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

BannerLetters BannerLettersOf(const Bytes& text, const ScriptOptions& options) {
  // The banner file's bytes, from the blocks the other formats write, split as a banner file
  // read back is: the two are the same letters by construction.
  const FontWindow window = MachineFontWindow(FontTable());
  const char fill = static_cast<char>(options.fill.value_or(0));
  BannerBlocks blocks(
      window, options.scale,
      options.fill ? std::optional<std::string_view>(std::string_view(&fill, 1)) : std::nullopt);
  BannerLetters letters;
  for (const char character : text) {
    letters.Feed(blocks.Block(static_cast<std::uint8_t>(character)));
  }
  letters.Finish();
  return letters;
}

Result<BannerLetters> ReadBannerLetters(const std::string& name) {
  const std::string shown = ShellQuoted(name);
  const RegularFile opened = OpenRegularFile(name);
  if (opened.kind != nullptr) {
    return Failure{shown + ": it is " + opened.kind + ", not a regular file"};
  }
  if (opened.fd < 0) return Failure{SystemFailure(shown, opened.error)};
  const int fd = opened.fd;
  // Split as the spooler splits the file it prints: only CR LF ends a line.
  BannerLetters lines;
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
  lines.Finish();
  return lines;
}

PictureRequest PictureRequestFor(const ScriptOptions& options, BannerLetters banner) {
  PictureRequest request;
  request.format = PictureFormatOf(OutputFormat(options));
  request.banner = std::move(banner);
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
