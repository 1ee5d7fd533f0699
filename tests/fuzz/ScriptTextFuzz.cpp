// libFuzzer on the scripting mode's text: bytes in a character set made the banner's code page 437
// text (Cp437Text), as TEXT arguments are and as standard input is. An input is [flags][text]:
//   bit 0     lines to blanks (standard input)
//   bits 1-2  the set: UTF-8 (0, 3), ISO-8859-1 (1), EUC-JP (2)
//   bit 3     the text again and again, an endless input (UTF-8 lines to blanks)
//   bits 4-7  the size of the pieces it arrives in, less one
// The checks: the same text or the same problem whatever the pieces; never more than the longest
// text; nothing taken after a problem; in UTF-8, invalid exactly where the C library's own decoder
// finds it (iconv), each character its code page 437 byte; an endless input refused at the limit.
#include <iconv.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "script/Cp437Text.h"

namespace orivane {

namespace {

struct Outcome {
  Bytes text;
  std::string problem;
  bool refusedAtTheEnd = false;  // by Finish, not as the text came
};

const TerminalCharset& SetOf(std::uint8_t flags) {
  static const TerminalCharset utf8;
  static const std::optional<TerminalCharset> latin1 = TerminalCharset::Named("ISO-8859-1");
  static const std::optional<TerminalCharset> eucJp = TerminalCharset::Named("EUC-JP");
  switch ((flags >> 1) & 3) {
    case 1:
      return latin1 ? *latin1 : utf8;
    case 2:
      return eucJp ? *eucJp : utf8;
    default:
      return utf8;
  }
}

// The text in pieces of `piece` bytes, all of it `rounds` times over; stops at the first problem,
// which must then stay, and take nothing more.
std::optional<std::string> Take(const TerminalCharset& set, bool linesToBlanks,
                                std::string_view bytes, std::size_t piece, std::size_t rounds,
                                Outcome& outcome) {
  Cp437Text text(set, linesToBlanks);
  Result<> taken;
  for (std::size_t round = 0; round < rounds && taken; ++round) {
    for (std::size_t at = 0; at < bytes.size() && taken; at += piece) {
      taken = text.Add(bytes.substr(at, piece));
    }
  }
  const bool cameWhole = static_cast<bool>(taken);
  if (taken) taken = text.Finish();
  outcome = {text.Text(), taken.Why(), cameWhole && !taken};
  if (!taken && outcome.problem.empty()) return "a problem without words";
  if (!taken) {
    const Result<> more = text.Add("a");
    const Result<> finished = text.Finish();
    if (more || finished || more.Why() != outcome.problem || finished.Why() != outcome.problem) {
      return "more was taken after the problem: " + outcome.problem;
    }
  }
  if (outcome.text.size() > kMaxTextLength) {
    return "a text of " + std::to_string(outcome.text.size()) + " bytes";
  }
  return std::nullopt;
}

// The C library's reading of UTF-8: the code points up to the first byte that is not UTF-8, and
// whether there is one (or the text ends inside a character).
struct LibraryReading {
  std::vector<char32_t> codePoints;
  bool valid = true;
};

LibraryReading ReadWithIconv(std::string_view bytes) {
  static const iconv_t utf32 = iconv_open("UTF-32LE", "UTF-8");
  iconv(utf32, nullptr, nullptr, nullptr, nullptr);
  LibraryReading reading;
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  reading.valid = iconv(utf32, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
  const auto* units = reinterpret_cast<const unsigned char*>(out.data());
  for (std::size_t i = 0; i + 4 <= out.size() - outLeft; i += 4) {
    reading.codePoints.push_back(units[i] | units[i + 1] << 8 | units[i + 2] << 16 |
                                 char32_t{units[i + 3]} << 24);
  }
  return reading;
}

std::optional<std::size_t> PositionIn(const std::string& problem) {
  std::size_t position = 0;
  if (std::sscanf(problem.c_str(), "character %zu of the text", &position) != 1)
    return std::nullopt;
  return position;
}

// UTF-8 as the C library reads it: refused as not UTF-8 where, and only where, it is not, unless
// a problem of the text comes first (a character without a form before it, the limit).
std::optional<std::string> CheckAgainstTheLibrary(std::string_view bytes, bool linesToBlanks,
                                                  const Outcome& outcome) {
  const LibraryReading reading = ReadWithIconv(bytes);
  const std::size_t firstInvalid = reading.codePoints.size() + 1;
  const bool saysInvalid = outcome.problem.find("is not valid UTF-8") != std::string::npos;
  const std::optional<std::size_t> position = PositionIn(outcome.problem);
  if (saysInvalid && reading.valid) return "valid UTF-8 refused: " + outcome.problem;
  if (!reading.valid && outcome.problem.empty()) return "invalid UTF-8 taken";
  if (saysInvalid && position != firstInvalid) {
    return "invalid UTF-8 at character " + std::to_string(firstInvalid) +
           ", said at another: " + outcome.problem;
  }
  if (!reading.valid && !saysInvalid && position && *position >= firstInvalid) {
    return "invalid UTF-8 at character " + std::to_string(firstInvalid) +
           " taken for a character: " + outcome.problem;
  }
  if (!linesToBlanks && outcome.problem.empty()) {
    // Every character is one byte of the text, the byte whose glyph it is.
    if (outcome.text.size() != reading.codePoints.size()) return "a character lost or added";
    for (std::size_t i = 0; i < outcome.text.size(); ++i) {
      if (CharacterToCp437(reading.codePoints[i]) != static_cast<std::uint8_t>(outcome.text[i])) {
        return "character " + std::to_string(i + 1) + " is not its code page 437 byte";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::nullopt;
  const std::uint8_t flags = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const TerminalCharset& set = SetOf(flags);
  const bool linesToBlanks = (flags & 1) != 0;
  const std::size_t piece = (flags >> 4) + 1u;

  Outcome whole, inPieces;
  if (auto failure = Take(set, linesToBlanks, bytes, bytes.size() + 1, 1, whole)) return failure;
  if (auto failure = Take(set, linesToBlanks, bytes, piece, 1, inPieces)) return failure;
  if (whole.text != inPieces.text || whole.problem != inPieces.problem) {
    return "in pieces of " + std::to_string(piece) + " it reads otherwise: '" + whole.problem +
           "' against '" + inPieces.problem + "'";
  }
  if (set.IsUtf8()) {
    if (auto failure = CheckAgainstTheLibrary(bytes, linesToBlanks, whole)) return failure;
  }
  // Endless lines, read as the program reads them, in large pieces. Each round brings a byte of
  // the text or a line end, or at the least one byte of a character of up to four, so it must be
  // refused within four times as many rounds as the longest text has bytes, and as it comes: at
  // the limit, or sooner, by a problem of the text itself. (Without lines to blanks every
  // character is a byte of the text the moment it comes, whatever the set.)
  if ((flags & 8) != 0 && linesToBlanks && set.IsUtf8() && !bytes.empty()) {
    std::string reads;
    while (reads.size() < 4096) reads += bytes;
    const std::size_t perRead = reads.size() / bytes.size();
    const std::size_t rounds = (4 * (kMaxTextLength + 2) + perRead - 1) / perRead;
    Outcome endless;
    if (auto failure = Take(set, true, reads, reads.size(), rounds, endless)) return failure;
    if (endless.problem.empty() || endless.refusedAtTheEnd) {
      return "an endless text was read to its end: " + endless.problem;
    }
  }
  return std::nullopt;
}

}  // namespace orivane
