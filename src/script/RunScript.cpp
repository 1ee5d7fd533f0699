#include "script/RunScript.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cp437/ShellQuote.h"
#include "engine/BannerLines.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"
#include "errors/ProblemReport.h"
#include "script/BannerOutput.h"
#include "script/Cp437Text.h"
#include "script/ScriptHelp.h"
#include "script/ScriptOptions.h"
#include "spooler/PassingFile.h"
#include "spooler/Spooler.h"
#include "terminal/CharsetChoice.h"

namespace orivane {

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

int Fail(const std::string& why) {
  ReportProblem(why);
  return kFailure;
}

int UsageError(const std::string& why) {
  std::fputs((ProblemLine(why) + "Try 'orivane --help' for more information.\n").c_str(), stderr);
  return kUsageError;
}

int Show(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return Fail(SystemFailure("standard output", errno));
  }
  return 0;
}

// The text: the TEXT arguments joined by one blank, or standard input to its end.
bool ReadText(const std::vector<std::string>& texts, Cp437Text& text, std::string& problem) {
  if (!texts.empty()) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if ((i > 0 && !text.Add(" ")) || !text.Add(texts[i])) return false;
    }
    return text.Finish();
  }
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = SystemFailure("standard input", errno);
      return false;
    }
    if (got == 0) return text.Finish();
    if (!text.Add({buffer, static_cast<std::size_t>(got)})) return false;
  }
}

// The banner of `text` into `output`, through the renderer the interactive run uses, with glyphs
// from the same font window.
bool Render(const Bytes& text, const ScriptOptions& options, BannerOutput& output) {
  const FontWindow window = MachineFontWindow(FontTable());
  const char fill = static_cast<char>(options.fill.value_or(0));
  BannerLines lines(options.scale, options.fill
                                       ? std::optional<std::string_view>(std::string_view(&fill, 1))
                                       : std::nullopt);
  GlyphBits glyph;
  for (const char character : text) {
    LoadGlyphBits(&window, static_cast<std::uint8_t>(character), glyph);
    lines.WriteCharacter(output, glyph, character);
    if (output.Error() != 0) return false;
  }
  return output.Flush(true);
}

std::unique_ptr<OutputEncoder> EncoderFor(Encoding encoding, const TerminalCharset& charset) {
  switch (encoding) {
    case Encoding::kCp437:
      return nullptr;
    case Encoding::kUtf8:
      return std::make_unique<OutputEncoder>();
    case Encoding::kLocale:
      return std::make_unique<OutputEncoder>(charset);
  }
  return nullptr;
}

// A file opened as the shell's > opens one: created (0666 less the umask) or emptied.
int OpenOutput(const std::string& name) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string Holds(std::size_t bytes) {
  return bytes == 1 ? "1 byte" : std::to_string(bytes) + " bytes";
}

// Writes the banner to a named file; the message says what it holds when a write fails.
std::optional<std::string> WriteFile(const std::string& name, const Bytes& text,
                                     const ScriptOptions& options,
                                     std::unique_ptr<OutputEncoder> encoder) {
  const std::string shown = ShellQuoted(name);
  const int fd = OpenOutput(name);
  if (fd < 0) return SystemFailure(shown, errno);
  BannerOutput output(fd, std::move(encoder));
  const bool whole = Render(text, options, output);
  const int closeError = ::close(fd) == 0 ? 0 : errno;
  if (!whole) {
    return SystemFailure(shown, output.Error()) + " (" + shown + " holds " +
           Holds(output.Written()) + " of the banner)";
  }
  if (closeError != 0) return SystemFailure(shown, closeError);
  return std::nullopt;
}

// Prints the banner from its own bytes, rendered again into a passing file of the spooler's in
// the banner file's format, never from what was written to the output: that may be anything that
// takes a write and gives back something else, or never ends, when it is read (a terminal, a
// FIFO, /dev/zero). The job is titled after the file the banner went to, as a file named to
// `orivane-comspec /C PRINT` is; a banner that went to no file gets the name it would have.
int Print(const Bytes& text, const ScriptOptions& options) {
  const int file = PassingFile();
  if (file < 0) return Fail(SystemFailure("a file for printing", errno));
  BannerOutput output(file, nullptr);
  const bool whole = Render(text, options, output);
  const int error = output.Error();
  if (!whole || ::lseek(file, 0, SEEK_SET) != 0) {
    ::close(file);
    return Fail(SystemFailure("a file for printing", whole ? errno : error));
  }
  const std::string title = options.output != "-" ? options.output : "BANNER.BAN";
  const SpoolOutcome outcome = SendBannerToSpooler(
      file, title, options.destination, [](const std::string& warning) { ReportProblem(warning); });
  ::close(file);
  if (outcome.accepted) return 0;
  return Fail(outcome.problem);
}

}  // namespace

int RunScript(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  const CharsetChoice choice =
      ChooseCharset(std::getenv("ORIVANE_CHARSET"), ::nl_langinfo(CODESET), {}, AsciiLocale::kUtf8);
  if (!choice.charset) return Fail(choice.problem);
  const TerminalCharset& charset = *choice.charset;

  ParsedOptions parsed = ParseScriptOptions(argc, argv, charset);
  if (!parsed.options) return UsageError(parsed.usageError);
  const ScriptOptions& options = *parsed.options;
  if (options.help) return Show(HelpText());
  if (options.version) return Show(VersionText());

  // The whole text is read and checked before anything is created or written.
  Cp437Text text(charset, options.texts.empty());
  std::string problem;
  if (!ReadText(options.texts, text, problem)) {
    return Fail(problem.empty() ? text.Problem() : problem);
  }

  const bool toStandardOutput = options.output == "-";
  const Encoding encoding = options.encoding.value_or(
      toStandardOutput && ::isatty(STDOUT_FILENO) ? Encoding::kLocale : Encoding::kCp437);

  if (!toStandardOutput) {
    if (auto failure =
            WriteFile(options.output, text.Text(), options, EncoderFor(encoding, charset))) {
      return Fail(*failure);
    }
  } else if (!options.print || options.outputGiven) {
    BannerOutput output(STDOUT_FILENO, EncoderFor(encoding, charset));
    if (!Render(text.Text(), options, output)) {
      return Fail(SystemFailure("standard output", output.Error()));
    }
  }
  if (!options.print) return 0;
  return Print(text.Text(), options);
}

}  // namespace orivane
