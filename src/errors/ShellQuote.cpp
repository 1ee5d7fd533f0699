#include "errors/ShellQuote.h"

#include <cstddef>
#include <cstdint>

#include "utf8/Utf8.h"

namespace orivane {

namespace {

// The bytes of a character at the front of `text`, and whether a terminal shows it as it is.
struct Piece {
  std::size_t length;
  bool printable;
};

Piece PieceAt(std::string_view text) {
  const Utf8Character character = DecodeUtf8(text);
  if (character.kind == Utf8Character::kIncomplete) return {text.size(), false};
  if (character.kind == Utf8Character::kInvalid) return {character.length, false};
  const char32_t c = character.codePoint;
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
  return {character.length, !control};
}

// ASCII a shell reads as something other than itself, wherever it stands in a word.
bool IsShellSpecial(char c) {
  constexpr std::string_view kSpecial = " !\"$&'()*;<=>?[\\^`|";
  return kSpecial.find(c) != std::string_view::npos;
}

// Special only at the start of a word (a comment, the home directory) or as a word of its own
// (a brace group).
bool IsSpecialAt(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (IsShellSpecial(c)) return true;
  if ((c == '#' || c == '~') && at == 0) return true;
  return (c == '{' || c == '}') && text.size() == 1;
}

// ASCII that double quotes keep as it is, and no shell would read otherwise there.
bool IsPlainInDoubleQuotes(std::string_view text, std::size_t at) {
  const char c = text[at];
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  constexpr std::string_view kPlain = " '%+,-./:@]_";
  if (kPlain.find(c) != std::string_view::npos) return true;
  return (c == '#' || c == '~') && at == 0;
}

// The escape for one byte inside $'...': a letter for the controls that have one, else octal.
void AppendEscape(std::string& out, std::uint8_t byte) {
  constexpr std::string_view kNamed = "\a\b\f\n\r\t\v";
  constexpr std::string_view kLetters = "abfnrtv";
  out += '\\';
  if (const std::size_t named = kNamed.find(static_cast<char>(byte));
      named != std::string_view::npos) {
    out += kLetters[named];
  } else if (byte == 0) {
    out += '0';
  } else {
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
  }
}

}  // namespace

std::string ShellQuoted(std::string_view text, Quoting quoting) {
  bool bare = !text.empty();
  bool doubleQuotes = false;  // a single quote, and nothing double quotes would not keep
  bool plainInDoubleQuotes = true;
  for (std::size_t at = 0; at < text.size();) {
    const Piece piece = PieceAt(text.substr(at));
    if (!piece.printable) {
      bare = false;
      plainInDoubleQuotes = false;
    } else if (piece.length == 1) {
      if (IsSpecialAt(text, at)) bare = false;
      if (text[at] == '\'') doubleQuotes = true;
      if (!IsPlainInDoubleQuotes(text, at)) plainInDoubleQuotes = false;
    }
    at += piece.length;
  }
  if (bare && quoting == Quoting::kWhenNeeded) return std::string(text);
  if (doubleQuotes && plainInDoubleQuotes) return "\"" + std::string(text) + "\"";

  // Single quotes throughout; a run of control characters closes them for a $'...' of its own,
  // and a single quote is closed, escaped and opened again.
  std::string out = "'";
  bool inEscapes = false;
  for (std::size_t at = 0; at < text.size();) {
    const Piece piece = PieceAt(text.substr(at));
    const std::string_view bytes = text.substr(at, piece.length);
    at += piece.length;
    if (!piece.printable) {
      if (!inEscapes) out += "'$'";
      inEscapes = true;
      for (const char byte : bytes) AppendEscape(out, static_cast<std::uint8_t>(byte));
      continue;
    }
    if (bytes == "'") {
      out += "'\\''";
    } else {
      if (inEscapes) out += "''";
      out += bytes;
    }
    inEscapes = false;
  }
  out += '\'';
  return out;
}

}  // namespace orivane
