// libFuzzer on the scripting mode's command line (ParseScriptOptions, with getopt_long under it).
// An input is the words after the program name, each ended by a NUL (the last need not be). The
// checks: options or a usage error in words, never an empty one; the same reading the second
// time in one process; a usage error is UTF-8 without a control character, whatever the words held,
// and of a bounded length; what is read is what was given (TEXT a word as it was, the output file
// and destination the end of a word) and within its range (scale 1 to 3, no fill byte 13, a
// destination only with --print).
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "script/ScriptOptions.h"
#include "utf8/Utf8.h"

namespace orivane {

namespace {

constexpr std::size_t kMostWords = 64;

std::vector<std::string> Words(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < input.size() && words.size() < kMostWords;) {
    const std::size_t end = std::min(input.find('\0', at), input.size());
    words.emplace_back(input.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The reading of a fresh copy of the words (getopt_long permutes what it is given).
Result<ScriptOptions> Parse(const std::vector<std::string>& words) {
  std::vector<std::string> args{"orivane"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return ParseScriptOptions(static_cast<int>(args.size()), argv.data(), TerminalCharset());
}

// Everything a reading holds, as one text to compare.
std::string Described(const Result<ScriptOptions>& parsed) {
  if (!parsed) return "error: " + parsed.Why();
  const ScriptOptions& o = *parsed;
  std::string text = "fill " + (o.fill ? std::to_string(*o.fill) : "-") + " scale " +
                     std::to_string(o.scale) + " output " + o.output +
                     (o.outputGiven ? " given" : "") + (o.print ? " print" : "") + " destination " +
                     o.destination.value_or("-") + " format " +
                     (o.format ? std::to_string(static_cast<int>(*o.format)) : "-") +
                     (o.help ? " help" : "") + (o.version ? " version" : "") + " texts";
  for (const std::string& t : o.texts) text += " [" + t + "]";
  return text;
}

bool EndsSomeWord(const std::vector<std::string>& words, const std::string& value) {
  for (const std::string& word : words) {
    if (word.ends_with(value)) return true;
  }
  return false;
}

std::optional<std::string> CheckError(const std::string& error, std::size_t inputSize) {
  if (error.empty()) return "a usage error without words";
  // The widest a quoted byte gets: a control between two others, '$'\001'' for one byte.
  if (error.size() > 10 * inputSize + 200)
    return "a usage error of " + std::to_string(error.size());
  for (std::string_view rest = error; !rest.empty();) {
    const Utf8Character character = DecodeUtf8(rest);
    if (character.kind != Utf8Character::kValid) return "a usage error not UTF-8: " + error;
    const char32_t c = character.codePoint;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return "a control character in: " + error;
    rest.remove_prefix(character.length);
  }
  return std::nullopt;
}

std::optional<std::string> CheckOptions(const ScriptOptions& options,
                                        const std::vector<std::string>& words) {
  if (options.scale < 1 || options.scale > 3) return "scale " + std::to_string(options.scale);
  if (options.fill == 13) return "fill byte 13, which means as entered";
  if (options.destination && !options.print && !options.outputGiven) {
    return "a destination with neither --print nor an output";
  }
  if (options.destination && !EndsSomeWord(words, *options.destination)) {
    return "a destination nobody gave: " + *options.destination;
  }
  if (options.outputGiven ? !EndsSomeWord(words, options.output) : options.output != "-") {
    return "an output nobody gave: " + options.output;
  }
  for (const std::string& text : options.texts) {
    if (std::find(words.begin(), words.end(), text) == words.end()) {
      return "a TEXT nobody gave: " + text;
    }
  }
  // What a format does not take never comes through: refused, or set aside under -p alone, where
  // the printed picture takes its sheet and dots.
  const Format format = OutputFormat(options);
  const bool printedPicture = options.print && !options.outputGiven && !options.format;
  if (!IsPicture(format) &&
      ((!printedPicture && (options.paper || options.solid || options.fit)) || options.from)) {
    return "a picture's option kept for " + std::to_string(static_cast<int>(format));
  }
  if (format != Format::kPng && options.dpiGiven) return "--dpi kept for a format not PNG";
  if (options.from && (options.fill || options.scaleGiven)) return "--from with a fill or scale";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = Words(data, size);
  const Result<ScriptOptions> first = Parse(words);
  const Result<ScriptOptions> second = Parse(words);
  if (Described(first) != Described(second)) {
    return "read otherwise the second time: " + Described(first) + " / " + Described(second);
  }
  if (!first) return CheckError(first.Why(), size);
  return CheckOptions(*first, words);
}

}  // namespace orivane
