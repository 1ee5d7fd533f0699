#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "charset/TerminalCharset.h"
#include "script/Result.h"
#include "text/Bytes.h"

namespace orivane {

// The code page 437 byte of a character: the control characters (and DEL) are their own bytes,
// as the PC draws them as glyphs; any other character the byte whose glyph it is.
std::optional<std::uint8_t> CharacterToCp437(char32_t codePoint);

// Turns text in the given character set into code page 437 bytes as it arrives, in pieces of any
// size, and counts them: more than kMaxTextLength is a problem, said as soon as it is known, so
// an endless input is never read to its end. With `linesToBlanks` (text read from standard
// input) the final line end is dropped and every other one (LF or CR LF) becomes one blank; the
// blanks count as their line ends come, so endless empty lines end at the limit too.
class Cp437Text {
 public:
  Cp437Text(TerminalCharset charset, bool linesToBlanks)
      : charset_(std::move(charset)), linesToBlanks_(linesToBlanks) {}

  // A failure at the first character that cannot be taken; from then on every call gives that
  // same failure and takes nothing more.
  Result<> Add(std::string_view bytes);
  Result<> Finish();
  const Bytes& Text() const { return text_; }

 private:
  Result<> Read(std::string_view bytes);
  Result<> End();
  Result<> Take(std::string_view raw, char32_t codePoint);
  Result<> Put(char byte);  // after the line ends held before it
  Result<> Store(char byte);
  Result<> CountHeld();
  Failure TooLong() const;
  Failure Invalid(std::string_view raw) const;

  TerminalCharset charset_;  // a copy: copies share their tables
  bool linesToBlanks_;
  std::string pending_;         // the start of a character still incomplete
  bool heldCr_ = false;         // a CR that may begin a CR LF line end
  std::size_t heldBreaks_ = 0;  // line ends, each a blank unless it is the last
  std::size_t position_ = 0;    // characters read so far
  Bytes text_;
  Result<> outcome_;  // the first failure, once there is one
};

}  // namespace orivane
