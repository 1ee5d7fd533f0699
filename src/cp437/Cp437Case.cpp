/*
 * Capitalizes code page 437 text byte by byte through a table built at compile time, so the length
 * never changes.
 */
#include "cp437/Cp437Case.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace orivane {

namespace {

// What each byte becomes.
using CaseTable = std::array<std::uint8_t, 256>;

constexpr CaseTable MakeUpper() {
  CaseTable table{};
  // Every byte starts as itself, so those without a capital pass through unchanged.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i);
  for (int letter = 0; letter < 26; ++letter) {
    table[static_cast<std::uint8_t>('a' + letter)] = static_cast<std::uint8_t>('A' + letter);
  }
  // ä ö ü é ñ å ç
  constexpr std::pair<std::uint8_t, std::uint8_t> kAccented[] = {
      {132, 142}, {148, 153}, {129, 154}, {130, 144}, {164, 165}, {134, 143}, {135, 128}};
  for (auto [lower, upper] : kAccented) table[lower] = upper;
  return table;
}

constexpr CaseTable kUpper = MakeUpper();

}  // namespace

Bytes ToUpper(BytesView text) {
  Bytes upper(text);
  // Where char is signed, byte 132 is -124; the unsigned cast keeps the index within 0-255.
  for (char& c : upper) c = static_cast<char>(kUpper[static_cast<std::uint8_t>(c)]);
  return upper;
}

}  // namespace orivane
