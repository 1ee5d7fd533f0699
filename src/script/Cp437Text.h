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
//
// With `anyLetter` every character is taken, as its code point (Letters()), for the fonts to
// draw: a character without a code page 437 byte is no problem here, and once read whole the text
// is put in Unicode's composed form (NFC), the limit counting its letters after that. As it comes
// the text is refused at the limit while no character has come that could compose with the one
// before it (every such character is U+0300 or above), and at four times the limit after that, as
// no four characters compose to fewer than one.
class Cp437Text {
 public:
  Cp437Text(TerminalCharset charset, bool linesToBlanks, bool anyLetter = false)
      : charset_(std::move(charset)), linesToBlanks_(linesToBlanks), anyLetter_(anyLetter) {}

  // A failure at the first character that cannot be taken; from then on every call gives that
  // same failure and takes nothing more.
  Result<> Add(std::string_view bytes);
  Result<> Finish();
  const Bytes& Text() const { return text_; }
  // With `anyLetter`: the text's characters (composed, once finished).
  const std::u32string& Letters() const { return letters_; }

 private:
  Result<> Read(std::string_view bytes);
  Result<> End();
  Result<> Take(std::string_view raw, char32_t codePoint);
  Result<> Put(char32_t letter);  // after the line ends held before it; a byte or a code point
  Result<> Store(char32_t letter);
  std::size_t Size() const { return anyLetter_ ? letters_.size() : text_.size(); }
  std::size_t Limit() const { return composable_ ? 4 * kMaxTextLength : kMaxTextLength; }
  Result<> CountHeld();
  Failure TooLong() const;
  Failure Invalid(std::string_view raw) const;

  TerminalCharset charset_;  // a copy: copies share their tables
  bool linesToBlanks_;
  bool anyLetter_;
  bool composable_ = false;     // a character has come that may compose with the one before it
  std::string pending_;         // the start of a character still incomplete
  bool heldCr_ = false;         // a CR that may begin a CR LF line end
  std::size_t heldBreaks_ = 0;  // line ends, each a blank unless it is the last
  std::size_t position_ = 0;    // characters read so far
  Bytes text_;
  std::u32string letters_;
  Result<> outcome_;  // the first failure, once there is one
};

}  // namespace orivane
