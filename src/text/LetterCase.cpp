#include "text/LetterCase.h"

#include <array>
#include <cstdint>
#include <utility>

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

constexpr CaseTable MakeCp437Upper() {
  CaseTable table = kAsciiUpper;
  // ä ö ü é ñ å ç
  constexpr std::pair<std::uint8_t, std::uint8_t> kAccented[] = {
      {132, 142}, {148, 153}, {129, 154}, {130, 144}, {164, 165}, {134, 143}, {135, 128}};
  for (auto [lower, upper] : kAccented) table[lower] = upper;
  return table;
}

constexpr CaseTable kCp437Upper = MakeCp437Upper();

char Mapped(char c, const CaseTable& table) {
  return static_cast<char>(table[static_cast<std::uint8_t>(c)]);
}

std::string Mapped(std::string_view text, const CaseTable& table) {
  std::string mapped(text);
  for (char& c : mapped) c = Mapped(c, table);
  return mapped;
}

}  // namespace

Bytes ToUpper(std::string_view text) { return Mapped(text, kCp437Upper); }

std::string AsciiLower(std::string_view text) { return Mapped(text, kAsciiLower); }

std::string AsciiUpper(std::string_view text) { return Mapped(text, kAsciiUpper); }

char AsciiLower(char c) { return Mapped(c, kAsciiLower); }

}  // namespace orivane
