#include "script/Cp437Text.h"

#include <cstdio>
#include <utility>

#include "cp437/Cp437.h"
#include "errors/ShellQuote.h"
#include "script/UnicodeText.h"

namespace orivane {

namespace {

std::string Hex(std::string_view raw) {
  std::string hex;
  for (const char c : raw) {
    char piece[8];
    std::snprintf(piece, sizeof piece, "%s0x%02X", hex.empty() ? "" : " ",
                  static_cast<unsigned>(static_cast<unsigned char>(c)));
    hex += piece;
  }
  return hex;
}

}  // namespace

std::optional<std::uint8_t> CharacterToCp437(char32_t codePoint) {
  // ASCII, control characters included, is its own byte: the PC draws those as glyphs too.
  if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
  return CodePointToCp437(codePoint);
}

Result<> Cp437Text::Add(std::string_view bytes) {
  if (outcome_) outcome_ = Read(bytes);
  return outcome_;
}

Result<> Cp437Text::Finish() {
  if (outcome_) outcome_ = End();
  return outcome_;
}

Result<> Cp437Text::Read(std::string_view bytes) {
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(bytes);
    pending_.clear();
    bytes = joined;
  }
  while (!bytes.empty()) {
    const Utf8Character character = charset_.Decode(bytes);
    if (character.kind == Utf8Character::kIncomplete) {
      pending_.assign(bytes);
      return {};
    }
    const std::string_view raw = bytes.substr(0, character.length);
    bytes.remove_prefix(character.length);
    if (character.kind == Utf8Character::kInvalid) return Invalid(raw);
    if (Result<> taken = Take(raw, character.codePoint); !taken) return taken;
  }
  return {};
}

Result<> Cp437Text::End() {
  if (!pending_.empty()) return Invalid(pending_);
  if (heldCr_) {
    heldCr_ = false;
    if (Result<> put = Put(U'\r'); !put) return put;
  }
  // Of the line ends still held the last is the text's end: dropped.
  for (; heldBreaks_ > 1; --heldBreaks_) {
    if (Result<> stored = Store(U' '); !stored) return stored;
  }
  heldBreaks_ = 0;
  if (anyLetter_) {
    letters_ = ComposedText(std::move(letters_));
    if (letters_.size() > kMaxTextLength) return TooLong();
  }
  return {};
}

Result<> Cp437Text::Take(std::string_view raw, char32_t codePoint) {
  ++position_;
  if (linesToBlanks_) {
    if (codePoint == '\n') {
      heldCr_ = false;  // CR LF is one line end
      ++heldBreaks_;
      return CountHeld();
    }
    if (heldCr_) {
      heldCr_ = false;
      if (Result<> put = Put(U'\r'); !put) return put;
    }
    if (codePoint == '\r') {
      heldCr_ = true;
      return CountHeld();
    }
  }
  if (anyLetter_) return Put(codePoint);
  const std::optional<std::uint8_t> byte = CharacterToCp437(codePoint);
  if (!byte) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return Failure{"character " + std::to_string(position_) + " of the text, " + name + " " +
                   ShellQuoted(raw, Quoting::kAlways) + ", has no form in code page 437"};
  }
  return Put(*byte);
}

Result<> Cp437Text::Put(char32_t letter) {
  for (; heldBreaks_ > 0; --heldBreaks_) {
    if (Result<> stored = Store(U' '); !stored) return stored;
  }
  return Store(letter);
}

Result<> Cp437Text::Store(char32_t letter) {
  if (Size() == Limit()) return TooLong();
  if (!anyLetter_) {
    text_.push_back(static_cast<char>(letter));
    return {};
  }
  letters_.push_back(letter);
  if (letter >= 0x300) composable_ = true;
  return {};
}

// What is held counts as soon as it is sure to be in the text, so an endless run of empty lines
// is refused at the limit instead of read for ever: every line end held but the last is a blank,
// and the last is one too once a CR follows it (a character, or the start of a line end).
Result<> Cp437Text::CountHeld() {
  const std::size_t blanks = heldBreaks_ == 0 ? 0 : heldBreaks_ - (heldCr_ ? 0 : 1);
  if (Size() + blanks > Limit()) return TooLong();
  return {};
}

Failure Cp437Text::TooLong() const {
  return {"the text is longer than " + std::to_string(kMaxTextLength) +
          " bytes, the most a banner takes"};
}

Failure Cp437Text::Invalid(std::string_view raw) const {
  return {"character " + std::to_string(position_ + 1) + " of the text (byte " + Hex(raw) +
          ") is not valid " + ShellQuoted(charset_.Name())};
}

}  // namespace orivane
