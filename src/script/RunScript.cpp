#include "script/RunScript.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "charset/CharsetChoice.h"
#include "engine/BannerBlocks.h"
#include "engine/Font.h"
#include "engine/GlyphLoad.h"
#include "errors/ProblemReport.h"
#include "errors/ShellQuote.h"
#include "script/BannerOutput.h"
#include "script/BannerText.h"
#include "script/Cp437Text.h"
#include "script/FontList.h"
#include "script/OutputFile.h"
#include "script/PictureOutput.h"
#include "script/Result.h"
#include "script/ScriptHelp.h"
#include "script/ScriptOptions.h"
#include "script/UnicodeText.h"
#include "spooler/PassingFile.h"
#include "spooler/PrintingNeeds.h"
#include "spooler/Spooler.h"
#include "text/ReadPieces.h"
#include "utf8/Utf8.h"

namespace orivane {

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// The exit status of a run that comes to `done`; a failure is said first.
int UsageError(const std::string& why) {
  std::fputs((ProblemLine(why) + "Try 'orivane --help' for more information.\n").c_str(), stderr);
  return kUsageError;
}

int StatusOf(const Result<>& done) {
  if (done) return 0;
  if (done.Failed().usage) return UsageError(done.Why());
  ReportProblem(done.Why());
  return kFailure;
}

Result<> Show(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return Failure{SystemFailure("standard output", errno)};
  }
  return {};
}

Result<> ReadArguments(const std::vector<std::string>& texts, Cp437Text& text) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Result<> added = i > 0 ? text.Add(" ") : Result<>();
    if (added) added = text.Add(texts[i]);
    if (!added) return added;
  }
  return {};
}

Result<> ReadInput(Cp437Text& text) {
  Result<> added;
  const PiecesRead read = ReadPieces(STDIN_FILENO, [&](std::string_view piece) {
    added = text.Add(piece);
    return static_cast<bool>(added);
  });
  if (read.error != 0) return Failure{SystemFailure("standard input", read.error)};
  return added;
}

// The text: the TEXT arguments joined by one blank, or standard input to its end; every letter
// found in the font that draws it.
Result<BannerText> ReadText(const ScriptOptions& options, const TerminalCharset& charset) {
  Cp437Text text(charset, options.texts.empty(), true);
  Result<> read = options.texts.empty() ? ReadInput(text) : ReadArguments(options.texts, text);
  if (read) read = text.Finish();
  if (!read) return read.Failed();
  return BannerTextOf(text.Letters(), options.font);
}

// The banner of `text` into `output`, through the renderer the interactive run uses, with glyphs
// from the same font window: each character's block is rendered and prepared for the output once,
// then handed on as it stands wherever the character comes again. A letter from another font, as
// entered, is built from itself in UTF-8 text where it takes one column of a terminal, so that
// the columns stay straight, and from the full block everywhere else.
Result<> Render(const BannerText& text, const ScriptOptions& options, BannerOutput& output) {
  const FontWindow window = MachineFontWindow(FontTable());
  const char fill = static_cast<char>(options.fill.value_or(0));
  BannerBlocks<std::string> blocks(
      window, options.scale,
      options.fill ? std::optional<BytesView>(BytesView(&fill, 1)) : std::nullopt,
      [&output](BytesView block, std::string& kept) { output.Prepare(block, kept); }, text.Rows());
  if (!options.fill && output.WritesUtf8()) {
    blocks.PrepareLettersWith([&output](BytesView block, std::string& kept, char32_t letter) {
      output.Prepare(block, kept);
      if (AsEnteredCell(letter) != kLetterCellStandIn || !TakesOneColumn(letter)) return;
      const std::string standIn = "\u2588";
      const std::string own = EncodeUtf8(letter);
      for (std::size_t at = kept.find(standIn); at != std::string::npos;
           at = kept.find(standIn, at + own.size())) {
        kept.replace(at, standIn.size(), own);
      }
    });
  }
  PutBlocks(text, blocks, [&output](std::string_view block) {
    output.Put(block);
    return static_cast<bool>(output.Outcome());
  });
  if (!output.Outcome()) return output.Outcome();
  return output.Flush(true);
}

// Writes the banner where `name` says (see OutputFile); a failure says what is left there.
Result<> WriteBanner(const std::string& name, const BannerText& text, const ScriptOptions& options,
                     std::unique_ptr<GlyphTextConverter> encoder) {
  Result<OutputFile> file = OutputFile::Open(name);
  if (!file) return file.Failed();
  BannerOutput output(file->Fd(), file->Shown(), std::move(encoder));
  if (Result<> rendered = Render(text, options, output); !rendered) {
    return Failure{rendered.Why() + file->Abandon()};
  }
  return file->Finish();
}

// The print job's title: the banner file's name, as `orivane-comspec /C PRINT NAME` titles one,
// or, for a banner that went to no file, the program's name and the start of the text. The text's
// bytes become their glyphs, so what a job list shows holds no control character (a CR LF, which
// the text's reading has already made a blank, would show as its two glyphs, not end the line).
std::string JobTitle(const BannerText& text, const ScriptOptions& options) {
  if (options.output != "-") return options.output;
  return "orivane: " + TitleOfText(text);
}

// The paper --paper names, when it is a sheet, for the printer to be asked for.
std::optional<PaperWanted> PaperFor(const ScriptOptions& options) {
  if (!options.paper || options.paper->strip) return std::nullopt;
  return PaperWanted{options.paper->name, options.paper->width, options.paper->length};
}

// How the options ask for the banner to be printed. --format=text asks for the text on paper
// too; else ORIVANE_PRINT_AS says, as for the companion, else the printer's kind.
PrintChoice PrintChoiceFor(const ScriptOptions& options, const SpoolerWarning& warn) {
  PrintChoice choice;
  choice.as = options.format == Format::kText ? PrintAs::kText : PrintAsFromEnvironment(warn);
  choice.solid = options.solid;
  choice.fit = options.fit;
  choice.paper = PaperFor(options);
  choice.jobOptions = options.jobOptions;
  return choice;
}

// A picture written for a named printer is laid out for the media it would print on.
Result<> LayOutForPrinter(const ScriptOptions& options, PictureRequest& request) {
  if (!options.destination || request.strip) return {};
  const SpoolerWarning warn = [](const std::string& warning) { ReportProblem(warning); };
  if (const std::optional<SpoolOutcome> failed =
          LayOutForDestination(options.destination, PaperFor(options), request, warn)) {
    return Failure{failed->problem};
  }
  return {};
}

// The destinations, one a line, on standard output.
Result<> ListPrinters() {
  std::vector<std::string> names;
  const SpoolOutcome listed = ListDestinations(names);
  if (!listed.accepted) return Failure{listed.problem};
  std::string lines;
  for (const std::string& name : names) lines += name + "\n";
  return Show(lines);
}

// Prints the banner from its own bytes, rendered again into a passing file of the spooler's in
// the banner file's format, never from what was written to the output: that may be anything that
// takes a write and gives back something else, or never ends, when it is read (a terminal, a
// FIFO, /dev/zero).
Result<> Print(const BannerText& text, const ScriptOptions& options) {
  constexpr const char* kShown = "a file for printing";
  const int file = PassingFile();
  if (file < 0) return Failure{PassingFileFailure(errno)};
  BannerOutput output(file, kShown, nullptr);
  Result<> rendered = Render(text, options, output);
  if (rendered && ::lseek(file, 0, SEEK_SET) != 0) rendered = Failure{SystemFailure(kShown, errno)};
  if (!rendered) {
    ::close(file);
    return rendered;
  }
  const SpoolerWarning warn = [](const std::string& warning) { ReportProblem(warning); };
  PrintChoice choice = PrintChoiceFor(options, warn);
  choice.rows = text.Rows();
  choice.scale = text.fonts ? options.scale : 0;
  if (Result<> fits = CheckForBannerFile(text, options); !fits) choice.notForRaw = fits.Why();
  const SpoolOutcome outcome =
      SendBannerToSpooler(file, JobTitle(text, options), options.destination, warn, choice);
  ::close(file);
  if (outcome.accepted) return {};
  if (outcome.refusal != SpoolOutcome::kSpoolerRefused) return Failure{outcome.problem};
  // The refusal, then what printing needs on lines of their own, each said as every problem is.
  std::string words = outcome.problem;
  for (const std::string& line : PrintingNeeds()) {
    words += '\n';
    words += ProblemLine(line);
    words.pop_back();
  }
  return Failure{words};
}

using Encoder = std::unique_ptr<GlyphTextConverter>;

// The banner file as it is (no encoder), or its cells as text line by line, in what the screen
// would show them in: the set of the locale or ORIVANE_CHARSET, ASCII and its stand-ins under the
// C locale, with `lineDrawing` for the lines the set lacks, which only a terminal has.
Result<Encoder> EncoderFor(Format format, const LineDrawing& lineDrawing) {
  if (format == Format::kBan) return Encoder();
  CharsetChoice choice =
      ChooseCharset(std::getenv("ORIVANE_CHARSET"), ::nl_langinfo(CODESET), lineDrawing);
  if (!choice.charset) return Failure{choice.problem};
  return std::make_unique<GlyphTextConverter>(std::move(*choice.charset), "\n");
}

// The banner of the options' text, written and printed where they say. `charset` reads the text;
// `lineDrawing` is the terminal's, where standard output is one.
Result<> MakeBanner(const ScriptOptions& options, const TerminalCharset& charset,
                    const LineDrawing& lineDrawing) {
  const Format format = OutputFormat(options);
  // Refused before standard input is read: it may be the same terminal.
  if (Result<> notForTerminal = CheckNotForTerminal(options); !notForTerminal) {
    return notForTerminal;
  }
  if (options.from) {
    Result<BannerLetters> letters = ReadBannerLetters(options);
    if (!letters) return letters.Failed();
    PictureRequest request = PictureRequestFor(options, std::move(*letters), {});
    if (Result<> laidOut = LayOutForPrinter(options, request); !laidOut) return laidOut;
    return WritePicture(options, request);
  }

  // The whole text is read and checked before anything is created or written.
  const Result<BannerText> text = ReadText(options, charset);
  if (!text) return text.Failed();
  if (format == Format::kBan) {
    if (Result<> fits = CheckForBannerFile(*text, options); !fits) return fits;
  }

  if (!options.print || options.outputGiven) {
    if (IsPicture(format)) {
      std::vector<PictureGlyph> glyphs;
      PictureRequest request =
          PictureRequestFor(options, BannerLettersOf(*text, options, &glyphs), TitleOfText(*text));
      request.glyphs = std::move(glyphs);
      if (text->fonts) {
        request.rows = text->Rows();
        request.scale = options.scale;
      }
      if (Result<> laidOut = LayOutForPrinter(options, request); !laidOut) return laidOut;
      if (Result<> drawn = WritePicture(options, request); !drawn) return drawn;
    } else {
      // A terminal's line drawing serves only what is shown on it.
      Result<Encoder> encoder =
          EncoderFor(format, options.output == "-" ? lineDrawing : LineDrawing());
      if (!encoder) return encoder.Failed();
      if (Result<> written = WriteBanner(options.output, *text, options, std::move(*encoder));
          !written) {
        return written;
      }
    }
  }
  if (!options.print) return {};
  return Print(*text, options);
}

// The status of --help or --version, once said; nothing when neither is asked for.
std::optional<int> HelpOrVersion(const ScriptOptions& options) {
  if (options.help) return StatusOf(Show(HelpText()));
  if (options.version) return StatusOf(Show(VersionText()));
  if (options.listFonts) return StatusOf(Show(FontList()));
  return std::nullopt;
}

}  // namespace

int RunScript(int argc, char** argv, const LineDrawing& lineDrawing) {
  // Only the fill character and the text are read in the locale's character set. Without a fill
  // the options read the same in any set, and the locale's own set is always one to use (a set
  // ORIVANE_CHARSET names may not be, which is said first), so --help and --version are said
  // before the locale is set up: its files and converters are most of what such a start would
  // cost. The options are read again below; getopt_long starts afresh each time.
  const char* const namedCharset = std::getenv("ORIVANE_CHARSET");
  if (namedCharset == nullptr || *namedCharset == '\0') {
    const Result<ScriptOptions> early = ParseScriptOptions(argc, argv, TerminalCharset());
    if (early && !early->fill) {
      if (const std::optional<int> said = HelpOrVersion(*early)) return *said;
    }
  }
  std::setlocale(LC_CTYPE, "");
  const CharsetChoice choice =
      ChooseCharset(namedCharset, ::nl_langinfo(CODESET), {}, AsciiLocale::kUtf8);
  if (!choice.charset) return StatusOf(Failure{choice.problem});
  const TerminalCharset& charset = *choice.charset;

  const Result<ScriptOptions> options = ParseScriptOptions(argc, argv, charset);
  if (!options) return UsageError(options.Why());
  if (const std::optional<int> said = HelpOrVersion(*options)) return *said;
  for (const std::string& warning : options->setAside) ReportProblem(warning);
  try {
    if (options->listPrinters) return StatusOf(ListPrinters());
    return StatusOf(MakeBanner(*options, charset, lineDrawing));
  } catch (const std::bad_alloc&) {
    // The unwinding has already abandoned a half-written output, so the old file stands.
    return StatusOf(Failure{"out of memory"});
  }
}

}  // namespace orivane
