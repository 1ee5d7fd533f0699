#include "text/LetterCase.h"

#include <array>
#include <cstdint>
#include <utility>

namespace orivane {

namespace {

constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
  // ä ö ü é ñ å ç
  constexpr std::pair<std::uint8_t, std::uint8_t> kAccented[] = {
      {132, 142}, {148, 153}, {129, 154}, {130, 144}, {164, 165}, {134, 143}, {135, 128}};
  for (auto [lower, upper] : kAccented) table[lower] = upper;
  return table;
}

constexpr auto kUpper = MakeUpperTable();

}  // namespace

Bytes ToUpper(std::string_view text) {
  Bytes upper(text);
  for (char& byte : upper) byte = static_cast<char>(kUpper[static_cast<std::uint8_t>(byte)]);
  return upper;
}

}  // namespace orivane
