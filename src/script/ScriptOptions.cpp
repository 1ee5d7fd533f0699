#include "script/ScriptOptions.h"

#include <getopt.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "errors/ShellQuote.h"
#include "paper/PaperSizes.h"
#include "script/Cp437Text.h"
#include "text/LetterCase.h"

namespace orivane {

namespace {

enum LongOnly {
  kFormatOption = 256,
  kVersionOption,
  kPaperOption,
  kDpiOption,
  kSolidOption,
  kNoSolidOption,
  kFitOption,
  kFromOption,
  kFontOption,
  kListFontsOption,
  kCopiesOption,
  kPrintOptionOption,
  kListPrintersOption,
};

constexpr option kLongOptions[] = {
    {"fill", required_argument, nullptr, 'f'},
    {"scale", required_argument, nullptr, 's'},
    {"output", required_argument, nullptr, 'o'},
    {"print", no_argument, nullptr, 'p'},
    {"destination", required_argument, nullptr, 'd'},
    {"format", required_argument, nullptr, kFormatOption},
    {"paper", required_argument, nullptr, kPaperOption},
    {"dpi", required_argument, nullptr, kDpiOption},
    {"solid", no_argument, nullptr, kSolidOption},
    {"no-solid", no_argument, nullptr, kNoSolidOption},
    {"fit", no_argument, nullptr, kFitOption},
    {"from", required_argument, nullptr, kFromOption},
    {"font", required_argument, nullptr, kFontOption},
    {"list-fonts", no_argument, nullptr, kListFontsOption},
    {"copies", required_argument, nullptr, kCopiesOption},
    {"print-option", required_argument, nullptr, kPrintOptionOption},
    {"list-printers", no_argument, nullptr, kListPrintersOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes getopt_long quiet and tell a missing argument from an unknown option;
// the messages are ours, in the wording GNU tools use.
constexpr const char* kShortOptions = ":f:s:o:pd:h";

// Turns optopt back into a name for a message: kDpiOption gives "dpi". No value stands twice in
// the table, so the first match is the only one.
std::string LongName(int value) {
  for (const option& known : kLongOptions) {
    if (known.name != nullptr && known.val == value) return known.name;
  }
  return {};
}

// The long options a shortened name stands for, as GNU tools list them: "'--fill' '--fit'".
std::string LongNamesStartingWith(std::string_view given) {
  std::string names;
  for (const option& known : kLongOptions) {
    // The null name is tested first, as no string_view can be made from it. substr stops at the
    // name's end, so a `given` longer than the name just doesn't match.
    if (known.name == nullptr || std::string_view(known.name).substr(0, given.size()) != given) {
      continue;
    }
    if (!names.empty()) names += ' ';
    names += "'--" + std::string(known.name) + "'";
  }
  return names;
}

// A value the user typed, as a message shows it inside a sentence.
std::string Quoted(std::string_view value) { return ShellQuoted(value, Quoting::kAlways); }

// The fill character: exactly one character of the set, with a code page 437 byte other than 13
// (CR), which in the banner file's settings means "as entered". The byte is what counts: the note
// glyph is byte 13 as well.
Result<std::uint8_t> ReadFill(std::string_view argument, const TerminalCharset& charset) {
  const std::string quoted = Quoted(argument);
  if (argument.empty()) return Failure{"the fill character is empty: give one character"};
  // Decodes from the front only; the length check below catches what follows. For "ab" in UTF-8
  // the length is 1 and the size 2, so it is refused.
  const Utf8Character character = charset.Decode(argument);
  if (character.kind != Utf8Character::kValid) {
    return Failure{"the fill character " + quoted + " is not valid " + ShellQuoted(charset.Name())};
  }
  if (character.length != argument.size()) {
    return Failure{"the fill character " + quoted + " is more than one character"};
  }
  const std::optional<std::uint8_t> cp437 = CharacterToCp437(character.codePoint);
  if (!cp437) return Failure{"the fill character " + quoted + " has no form in code page 437"};
  if (*cp437 == '\r') {
    return Failure{"the fill character " + quoted +
                   " is byte 13 (CR) in code page 437, which means \"as entered\" (leave --fill "
                   "out to build each letter from itself)"};
  }
  return *cp437;
}

// Names stay in lower case, because the text compared with them is lowered first.
constexpr std::pair<std::string_view, Format> kFormats[] = {
    {"text", Format::kText}, {"ban", Format::kBan}, {"pdf", Format::kPdf},
    {"svg", Format::kSvg},   {"png", Format::kPng},
};

Result<Format> ReadFormat(std::string_view argument) {
  const std::string lower = AsciiLower(argument);
  for (const auto& [name, format] : kFormats) {
    if (lower == name) return format;
  }
  return Failure{"invalid format " + Quoted(argument) + ": it is text, ban, pdf, svg or png"};
}

// A sheet by name (a4, letter, ...), or strip, or strip:WIDTH with a unit (8.5in, 210mm).
Result<PaperChoice> ReadPaper(std::string_view argument) {
  const std::string why = "invalid paper " + Quoted(argument) +
                          ": it is a4, letter, legal, a3 or another sheet's name, or "
                          "strip[:WIDTH] with WIDTH such as 8.5in or 210mm";
  const std::string lower = AsciiLower(argument);
  constexpr std::string_view kStrip = "strip";
  if (std::string_view(lower).substr(0, kStrip.size()) == kStrip) {
    const std::string_view rest = std::string_view(lower).substr(kStrip.size());
    if (rest.empty()) return PaperChoice{true, 0, 0, lower};
    if (rest[0] != ':') return Failure{why};
    const std::optional<double> width = LengthInPoints(rest.substr(1));
    // As wide as 1 to 1000 inches, the sheets a layout works with.
    if (!width || *width < 72 || *width > 72000) return Failure{why};
    return PaperChoice{true, *width, 0, lower};
  }
  const std::optional<NamedPaper> named = PaperNamed(lower);
  if (!named) return Failure{why};
  return PaperChoice{false, named->width, named->length, lower};
}

// A whole number from `least` to `most`, the whole argument, as option `what` takes one.
Result<int> ReadWhole(std::string_view argument, const char* what, int least, int most) {
  int value = 0;
  const auto [end, error] =
      std::from_chars(argument.data(), argument.data() + argument.size(), value);
  if (error != std::errc() || end != argument.data() + argument.size() || value < least ||
      value > most) {
    return Failure{"invalid " + std::string(what) + " " + Quoted(argument) +
                   ": it is a whole number from " + std::to_string(least) + " to " +
                   std::to_string(most)};
  }
  return value;
}

// As many copies as a scheduler takes by default: 1 to 9999.
Result<std::string> ReadCopies(std::string_view argument) {
  Result<int> copies = ReadWhole(argument, "copies", 1, 9999);
  if (!copies) return copies.Failed();
  return std::to_string(*copies);
}

// NAME=VALUE, as lp -o takes one option.
Result<std::pair<std::string, std::string>> ReadPrintOption(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == 0 || equals == std::string_view::npos) {
    return Failure{"invalid print option " + Quoted(argument) + ": it is NAME=VALUE"};
  }
  return std::pair<std::string, std::string>(argument.substr(0, equals),
                                             argument.substr(equals + 1));
}

Result<int> ReadDpi(std::string_view argument) { return ReadWhole(argument, "dpi", 10, 1200); }

std::string_view FormatName(Format format) {
  for (const auto& [name, known] : kFormats) {
    if (known == format) return name;
  }
  return {};
}

// Suffixes of formats other programs write, which a name given to -o must not seem to promise.
constexpr std::string_view kForeignSuffixes[] = {"jpg",  "jpeg", "gif",  "ps",   "eps", "tif",
                                                 "tiff", "bmp",  "webp", "html", "htm"};

Result<> CheckSuffix(const ScriptOptions& options) {
  if (options.format || !options.outputGiven) return {};
  const std::string_view name = options.output;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.find('/', dot) != std::string_view::npos) {
    return {};
  }
  const std::string suffix = AsciiLower(name.substr(dot + 1));
  for (const std::string_view foreign : kForeignSuffixes) {
    if (suffix != foreign) continue;
    return Failure{"-o " + ShellQuoted(name) + ": orivane does not write " + suffix +
                   ": it writes text, ban, pdf, svg and png (--format=FORMAT writes one under "
                   "any name)"};
  }
  return {};
}

bool IsPng(Format format) { return format == Format::kPng; }

// An option that only some formats take.
struct FormatBound {
  const char* name;
  bool (*given)(const ScriptOptions&);
  void (*setAside)(ScriptOptions&);
  bool (*takes)(Format);
  const char* takers;
};

const FormatBound kFormatBound[] = {
    {"--from", [](const ScriptOptions& o) { return o.from.has_value(); },
     [](ScriptOptions& o) { o.from.reset(); }, IsPicture, "pdf, svg and png"},
    {"--paper", [](const ScriptOptions& o) { return o.paper.has_value(); },
     [](ScriptOptions& o) { o.paper.reset(); }, IsPicture, "pdf, svg and png"},
    {"--dpi", [](const ScriptOptions& o) { return o.dpiGiven; },
     [](ScriptOptions& o) {
       o.dpi = ScriptOptions().dpi;
       o.dpiGiven = false;
     },
     IsPng, "png"},
    {"--solid", [](const ScriptOptions& o) { return o.solid == true; },
     [](ScriptOptions& o) { o.solid.reset(); }, IsPicture, "pdf, svg and png"},
    {"--no-solid", [](const ScriptOptions& o) { return o.solid == false; },
     [](ScriptOptions& o) { o.solid.reset(); }, IsPicture, "pdf, svg and png"},
    {"--fit", [](const ScriptOptions& o) { return o.fit; }, [](ScriptOptions& o) { o.fit = false; },
     IsPicture, "pdf, svg and png"},
};

// What shapes the PDF that is printed where the queue takes one: the sheet (--paper asks the
// printer for it) and the picture's dots.
bool PrintedPictureTakes(std::string_view option) {
  return option == "--paper" || option == "--solid" || option == "--no-solid" || option == "--fit";
}

// Every option the chosen format takes, or a usage failure naming the first it does not. With
// -p and neither -o nor --format the format is the printer queue's choice, known only once the
// queue is asked: such options are set aside, and said to be.
Result<> CheckForFormat(ScriptOptions& options) {
  if (options.from) {
    if (options.fill) {
      return Failure{"--fill does not apply to --from: the banner file's fill is its own"};
    }
    if (options.scaleGiven) {
      return Failure{"--scale does not apply to --from: the banner file's scale is its own"};
    }
  }
  const bool formatKnown = !options.print || options.format || options.outputGiven;
  const Format format = OutputFormat(options);
  for (const FormatBound& bound : kFormatBound) {
    if (!bound.given(options)) continue;
    if (!formatKnown) {
      // The printed picture takes the picture's own options; the others are set aside.
      if (PrintedPictureTakes(bound.name)) continue;
      options.setAside.push_back(std::string(bound.name) +
                                 " is set aside: with -p alone the printer's queue chooses what "
                                 "the banner is printed as, and " +
                                 bound.name + " is for " + bound.takers);
      bound.setAside(options);
      continue;
    }
    if (bound.takes(format)) continue;
    return Failure{std::string(bound.name) + " does not apply to the " +
                   std::string(FormatName(format)) + " format: it is for " + bound.takers +
                   (IsPicture(format) ? "" : " (--format=pdf, svg or png, or -o NAME.pdf)")};
  }
  return {};
}

}  // namespace

Result<ScriptOptions> ParseScriptOptions(int argc, char** argv, const TerminalCharset& charset) {
  ScriptOptions options;
  // 0 starts getopt_long afresh, so the options can be read more than once in one process.
  optind = 0;
  opterr = 0;
  while (true) {
    const int previous = optind;
    const int found = ::getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (found == -1) break;
    // The word just read, for messages about a long option.
    const char* word = argv[optind > previous ? optind - 1 : previous];
    const bool isLong = word != nullptr && std::strncmp(word, "--", 2) == 0;
    switch (found) {
      case 'f': {
        const Result<std::uint8_t> fill = ReadFill(optarg, charset);
        if (!fill) return fill.Failed();
        options.fill = *fill;
        break;
      }
      case 's': {
        const std::string_view scale = optarg;
        if (scale != "1" && scale != "2" && scale != "3") {
          return Failure{"invalid scale " + Quoted(scale) + ": it is 1, 2 or 3"};
        }
        options.scale = scale[0] - '0';
        options.scaleGiven = true;
        break;
      }
      case 'o':
        options.output = optarg;
        options.outputGiven = true;
        break;
      case 'p':
        options.print = true;
        break;
      case 'd':
        options.destination = optarg;
        break;
      case kFormatOption: {
        const Result<Format> format = ReadFormat(optarg);
        if (!format) return format.Failed();
        options.format = *format;
        break;
      }
      case kPaperOption: {
        const Result<PaperChoice> paper = ReadPaper(optarg);
        if (!paper) return paper.Failed();
        options.paper = *paper;
        break;
      }
      case kDpiOption: {
        const Result<int> dpi = ReadDpi(optarg);
        if (!dpi) return dpi.Failed();
        options.dpi = *dpi;
        options.dpiGiven = true;
        break;
      }
      case kSolidOption:
      case kNoSolidOption:
        options.solid = found == kSolidOption;
        break;
      case kFitOption:
        options.fit = true;
        break;
      case kFromOption:
        options.from = optarg;
        break;
      case kFontOption:
        if (*optarg == '\0') return Failure{"the font is empty: give a font's name or file"};
        options.font = optarg;
        break;
      case kListFontsOption:
        options.listFonts = true;
        break;
      case kCopiesOption: {
        const Result<std::string> copies = ReadCopies(optarg);
        if (!copies) return copies.Failed();
        options.jobOptions.emplace_back("copies", *copies);
        break;
      }
      case kPrintOptionOption: {
        const Result<std::pair<std::string, std::string>> given = ReadPrintOption(optarg);
        if (!given) return given.Failed();
        options.jobOptions.push_back(*given);
        break;
      }
      case kListPrintersOption:
        options.listPrinters = true;
        break;
      case 'h':
        options.help = true;
        break;
      case kVersionOption:
        options.version = true;
        break;
      case ':':
        if (isLong) return Failure{"option '--" + LongName(optopt) + "' requires an argument"};
        return Failure{"option requires an argument -- " +
                       Quoted(std::string(1, static_cast<char>(optopt)))};
      default:
        if (isLong) {
          const std::string_view given = word;
          if (optopt != 0) {
            return Failure{"option " + Quoted(given.substr(0, given.find('='))) +
                           " doesn't allow an argument"};
          }
          const std::string_view name = given.substr(2, given.find('=') - 2);
          const std::string possible = LongNamesStartingWith(name);
          if (!name.empty() && possible.find(' ') != std::string::npos) {
            return Failure{"option " + Quoted(given.substr(0, given.find('='))) +
                           " is ambiguous; possibilities: " + possible};
          }
          return Failure{"unrecognized option " + Quoted(given)};
        }
        return Failure{"invalid option -- " + Quoted(std::string(1, static_cast<char>(optopt)))};
    }
  }
  for (int i = optind; i < argc; ++i) options.texts.emplace_back(argv[i]);
  // A printer named with nowhere else to go prints there; with -o it is what the file is laid
  // out for, and -p prints it as well.
  if (options.destination && !options.outputGiven) options.print = true;
  if (!options.jobOptions.empty() && !options.print) {
    return Failure{"--copies and --print-option are for a print job: give --print"};
  }
  if (options.from && !options.texts.empty()) {
    return Failure{"--from draws the banner file it names: give no TEXT with it"};
  }
  if (options.from && options.font) {
    return Failure{
        "--from draws the banner file it names, whose letters are drawn already: give "
        "no --font with it"};
  }
  if (options.from && options.print) {
    return Failure{"--from draws the banner file it names to a picture, not for --print"};
  }
  if (Result<> suffix = CheckSuffix(options); !suffix) return suffix.Failed();
  if (Result<> forFormat = CheckForFormat(options); !forFormat) return forFormat.Failed();
  return options;
}

bool IsPicture(Format format) {
  return format == Format::kPdf || format == Format::kSvg || format == Format::kPng;
}

Format OutputFormat(const ScriptOptions& options) {
  if (options.format) return *options.format;
  const std::string_view name = options.output;
  // The last dot counts: "card.ban.PDF" has the suffix "pdf" and is a PDF.
  const std::size_t dot = name.rfind('.');
  // A name that is all suffix (".pdf") has none, as a hidden file's.
  if (options.output == "-" || dot == std::string_view::npos || dot == 0) return Format::kText;
  const std::string suffix = AsciiLower(name.substr(dot + 1));
  for (const auto& [known, format] : kFormats) {
    if (suffix == known && format != Format::kText) return format;
  }
  return Format::kText;
}

}  // namespace orivane
