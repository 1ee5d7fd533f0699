#include "text/LetterCase.h"

#include <array>
#include <cstdint>

namespace orivane {

namespace {

// What each byte becomes.
using CaseTable = std::array<std::uint8_t, 256>;

// The ASCII letters from `from` (a or A) changed to those from `to`, every other byte itself.
constexpr CaseTable AsciiCase(char from, char to) {
  CaseTable table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  for (int letter = 0; letter < 26; ++letter) {
    table[static_cast<std::uint8_t>(from + letter)] = static_cast<std::uint8_t>(to + letter);
  }
  return table;
}

constexpr CaseTable kAsciiLower = AsciiCase('A', 'a');
constexpr CaseTable kAsciiUpper = AsciiCase('a', 'A');

char Mapped(char c, const CaseTable& table) {
  return static_cast<char>(table[static_cast<std::uint8_t>(c)]);
}

std::string Mapped(std::string_view text, const CaseTable& table) {
  std::string mapped(text);
  for (char& c : mapped) c = Mapped(c, table);
  return mapped;
}

}  // namespace

std::string AsciiLower(std::string_view text) { return Mapped(text, kAsciiLower); }

std::string AsciiUpper(std::string_view text) { return Mapped(text, kAsciiUpper); }

char AsciiLower(char c) { return Mapped(c, kAsciiLower); }

}  // namespace orivane
