#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orivane {

// Code page 437 as the screen shows it: every byte has a glyph, the control range included
// (1 is a smiling face, 13 a note, 127 a house). Byte 0 shows as a blank.
char32_t Cp437ToCodePoint(std::uint8_t byte);

// The glyph of a byte as UTF-8, ready to be sent to a terminal.
std::string_view Cp437ToUtf8(std::uint8_t byte);

// The byte whose glyph is this character, if code page 437 has one. A few look-alikes (Greek beta
// for the sharp s, the micro sign for mu, ...) count as the glyph they look like.
std::optional<std::uint8_t> CodePointToCp437(char32_t codePoint);

// A character typed in place of a byte's glyph, which code page 437 lacks.
struct Cp437LookAlike {
  char32_t codePoint;
  std::uint8_t byte;
};

// Every look-alike CodePointToCp437 takes, the preferred one of a byte first.
std::span<const Cp437LookAlike> Cp437LookAlikes();

}  // namespace orivane
