#include "script/PictureOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "banner/file/LargestBannerFile.h"
#include "banner/file/ReadBanner.h"
#include "banner/file/RegularFile.h"
#include "charset/GlyphText.h"
#include "engine/BannerBlocks.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"
#include "errors/ProblemReport.h"
#include "errors/ShellQuote.h"
#include "script/Cp437Text.h"
#include "script/OutputFile.h"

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

// Pictures of bytes a terminal would take as its own controls.
bool IsBinary(Format format) { return format == Format::kPdf || format == Format::kPng; }

Failure ForTerminal(Format format) {
  const std::string name(format == Format::kPdf ? "pdf" : "png");
  return Failure{"a " + name + " is not written to a terminal: give -o NAME." + name +
                     ", or send standard output to a file or a program",
                 true};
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

BannerLetters BannerLettersOf(const BannerText& text, const ScriptOptions& options,
                              std::vector<PictureGlyph>* glyphs) {
  // The banner file's bytes, from the blocks the other formats write, split as a banner file
  // read back is: the two are the same letters by construction.
  const FontWindow window = MachineFontWindow(FontTable());
  const char fill = static_cast<char>(options.fill.value_or(0));
  BannerBlocks<Bytes> blocks(
      window, options.scale,
      options.fill ? std::optional<BytesView>(BytesView(&fill, 1)) : std::nullopt, {}, text.Rows());
  BannerLetters lines;
  // A block stays where it is for the life of `blocks`, so each is split once.
  const auto feed = [&lines](BytesView block) {
    lines.FeedBlock(block);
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
  lines.Finish();
  return lines;
}

BannerLetters BannerLettersOf(const Bytes& text, const ScriptOptions& options) {
  BannerText own;
  own.bytes = text;
  return BannerLettersOf(own, options);
}

Result<BannerLetters> ReadBannerLetters(const ScriptOptions& options) {
  const bool fromInput = *options.from == "-";
  const std::string shown = fromInput ? "standard input" : ShellQuoted(*options.from);
  int fd = STDIN_FILENO;
  if (!fromInput) {
    const RegularFile opened = OpenRegularFile(*options.from);
    if (opened.kind != nullptr) {
      return Failure{shown + ": it is " + opened.kind + ", not a regular file"};
    }
    if (opened.fd < 0) return Failure{SystemFailure(shown, opened.error)};
    fd = opened.fd;
  }
  // Closed on every way out, standard input excepted.
  const std::unique_ptr<int, void (*)(int*)> closing(&fd, [](int* held) {
    if (*held != STDIN_FILENO) ::close(*held);
  });

  struct stat source {};
  if (::fstat(fd, &source) != 0) return Failure{SystemFailure(shown, errno)};
  struct stat output {};
  if (options.output != "-" && ::stat(options.output.c_str(), &output) == 0 &&
      output.st_dev == source.st_dev && output.st_ino == source.st_ino) {
    return Failure{"-o " + ShellQuoted(options.output) +
                       " is the banner file --from reads: give the picture a name of its own",
                   true};
  }
  const std::string tooLarge = " is larger than the largest banner file, " +
                               std::to_string(kLargestBannerFile) +
                               " bytes (32767 characters at scale 3 with a fill of two bytes)";
  if (S_ISREG(source.st_mode) && static_cast<std::uint64_t>(source.st_size) > kLargestBannerFile) {
    return Failure{shown + tooLarge};
  }

  // Read as the spooler reads the file it prints, to the bound and no further.
  BannerLetters letters;
  const PiecesRead read = ReadBannerFile(fd, letters, kLargestBannerFile);
  if (read.error != 0) return Failure{SystemFailure(shown, read.error)};
  if (read.stopped) return Failure{shown + tooLarge};
  return letters;
}

std::string TitleOfText(BytesView text) {
  constexpr std::size_t kShownCharacters = 40;
  GlyphTextConverter glyphs(TerminalCharset(), "\u266A\u25D9");
  std::string title = glyphs.Convert(text.substr(0, kShownCharacters));
  return title + glyphs.Finish();
}

std::string TitleOfText(const BannerText& text) {
  constexpr std::size_t kShownCharacters = 40;
  return text.fonts ? TextStart(text, kShownCharacters) : TitleOfText(text.bytes);
}

PictureRequest PictureRequestFor(const ScriptOptions& options, BannerLetters banner,
                                 std::string textTitle) {
  PictureRequest request;
  // A file's document is called as the file is; one written to standard output as its text is.
  const std::string& named = options.output != "-" ? options.output : options.from.value_or("-");
  request.title = named != "-" ? named.substr(named.rfind('/') + 1) : std::move(textTitle);
  if (request.title.empty()) request.title = "orivane";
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

Result<> CheckNotForTerminal(const ScriptOptions& options) {
  const Format format = OutputFormat(options);
  const bool toStandardOutput = options.output == "-" && (!options.print || options.outputGiven);
  if (IsBinary(format) && toStandardOutput && ::isatty(STDOUT_FILENO) == 1) {
    return ForTerminal(format);
  }
  return {};
}

Result<> WritePicture(const ScriptOptions& options, const PictureRequest& request) {
  const PictureOutcome possible = CheckPicture(request);
  if (!possible.drawn) return Failure{possible.problem, possible.refused};

  Result<OutputFile> file = OutputFile::Open(options.output);
  if (!file) return file.Failed();
  const Format format = OutputFormat(options);
  if (IsBinary(format) && file->IsTerminal()) return ForTerminal(format);
  const PictureOutcome drawn = DrawPicture(request, file->Fd());
  if (!drawn.drawn) {
    // Out of memory is the process's state, not the file's.
    const std::string why = drawn.outOfMemory       ? drawn.problem
                            : drawn.writeError != 0 ? SystemFailure(file->Shown(), drawn.writeError)
                                                    : file->Shown() + ": " + drawn.problem;
    return Failure{why + file->Abandon()};
  }
  return file->Finish();
}

}  // namespace orivane
