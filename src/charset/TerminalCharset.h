#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "charset/LineDrawing.h"
#include "utf8/Utf8.h"

namespace orivane {

// The character set a terminal is written and read in, as its locale names it. In UTF-8 every
// glyph is sent as its Unicode character. Any other set goes through iconv, once, into a table of
// what each of the 256 bytes is sent as: the set's own character where it has the glyph, else its
// transliteration where that is a single character of the set, else the ASCII stand-in
// (Cp437ToAscii). So every cell is one character and stays one column. Where the terminal has
// line drawing (LineDrawing), the glyphs it can draw that the set lacks are drawn with it instead
// of a transliteration or stand-in. What is typed is read in the same set. Copies share the table.
class TerminalCharset {
 public:
  // UTF-8.
  TerminalCharset() = default;

  // The set iconv knows by `name` ("ISO-8859-1", "ANSI_X3.4-1968", "utf8", ...); nothing when
  // iconv has no such set, when the set does not write ASCII as ASCII (UTF-16, EBCDIC): the
  // escape sequences and plain text around the glyphs are ASCII, or when it shifts state between
  // characters (ISO-2022-JP; see ShiftsState). The transliterations are those of
  // the C library's character-type locale at the time of the call. UTF-8 has no need of
  // `lineDrawing`.
  static std::optional<TerminalCharset> Named(const std::string& name,
                                              const LineDrawing& lineDrawing = {});

  // Whether iconv's set of that name shifts state between characters: a character outside ASCII
  // leaves the conversion in a state that takes bytes of its own to leave (ESC ( B after the
  // ESC $ B of ISO-2022-JP). Its characters cannot be read or written one at a time.
  static bool ShiftsState(const std::string& name);

  bool IsUtf8() const { return tables_ == nullptr; }
  // "UTF-8", or the name the set was made with.
  std::string_view Name() const;

  // What a cell holding `byte` is sent as.
  std::string_view Glyph(std::uint8_t byte) const;
  // The bytes that leave the terminal's line drawing, where some glyph is drawn with it; empty
  // otherwise. Every glyph leaves it again itself, but a frame cut short (a crash, a hang-up) may
  // not have, and the shell must not be left drawing lines for letters.
  std::string_view LeaveLineDrawing() const;
  // The character at the front of typed bytes, told apart as DecodeUtf8 tells UTF-8: a byte the
  // set has no character for is invalid on its own, the start of a character still incomplete.
  // Outside UTF-8 it goes through the one converter the copies share: one thread at a time.
  Utf8Character Decode(std::string_view bytes) const;

 private:
  struct Tables;
  explicit TerminalCharset(std::shared_ptr<Tables> tables) : tables_(std::move(tables)) {}

  std::shared_ptr<Tables> tables_;  // null for UTF-8
};

}  // namespace orivane
