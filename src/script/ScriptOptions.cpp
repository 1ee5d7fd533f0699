#include "script/ScriptOptions.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "cp437/ShellQuote.h"
#include "script/Cp437Text.h"
#include "text/LetterCase.h"

namespace orivane {

namespace {

enum LongOnly { kFormatOption = 256, kHelpOption, kVersionOption };

constexpr option kLongOptions[] = {
    {"fill", required_argument, nullptr, 'f'},
    {"scale", required_argument, nullptr, 's'},
    {"output", required_argument, nullptr, 'o'},
    {"print", no_argument, nullptr, 'p'},
    {"destination", required_argument, nullptr, 'd'},
    {"format", required_argument, nullptr, kFormatOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes getopt_long quiet and tell a missing argument from an unknown option;
// the messages are ours, in the wording GNU tools use.
constexpr const char* kShortOptions = ":f:s:o:pd:";

std::string LongName(int value) {
  for (const option& known : kLongOptions) {
    if (known.name != nullptr && known.val == value) return known.name;
  }
  return {};
}

// A value the user typed, as a message shows it inside a sentence.
std::string Quoted(std::string_view value) { return ShellQuoted(value, Quoting::kAlways); }

// The fill character: exactly one character of the set, with a code page 437 byte other than 13
// (CR), which in the banner file's settings means "as entered". The byte is what counts: the note
// glyph is byte 13 as well.
Result<std::uint8_t> ReadFill(std::string_view argument, const TerminalCharset& charset) {
  const std::string quoted = Quoted(argument);
  if (argument.empty()) return Failure{"the fill character is empty: give one character"};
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

Result<Format> ReadFormat(std::string_view argument) {
  const std::string lower = AsciiLower(argument);
  if (lower == "text") return Format::kText;
  if (lower == "ban") return Format::kBan;
  return Failure{"invalid format " + Quoted(argument) + ": it is text or ban"};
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
      case kHelpOption:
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
          return Failure{"unrecognized option " + Quoted(given)};
        }
        return Failure{"invalid option -- " + Quoted(std::string(1, static_cast<char>(optopt)))};
    }
  }
  for (int i = optind; i < argc; ++i) options.texts.emplace_back(argv[i]);
  if (options.destination && !options.print) {
    return Failure{"--destination names a printer for --print, which is not given"};
  }
  return options;
}

Format OutputFormat(const ScriptOptions& options) {
  if (options.format) return *options.format;
  const std::string_view name = options.output;
  constexpr std::string_view kSuffix = ".ban";
  const bool banName = options.output != "-" && name.size() > kSuffix.size() &&
                       AsciiLower(name.substr(name.size() - kSuffix.size())) == kSuffix;
  return banName ? Format::kBan : Format::kText;
}

}  // namespace orivane
