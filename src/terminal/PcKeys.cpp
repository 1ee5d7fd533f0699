#include "terminal/PcKeys.h"

#include <array>
#include <cstring>

namespace orivane {

namespace {

struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;  // 0: the PC keyboard has no code for it
};

// Indexed by NamedKey. The PC gives the shifted grey keys their plain codes.
constexpr std::array<ScanCodes, 28> kScanCodes = {{
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 71, 119, 151},  // Home
    {72, 72, 141, 152},  // Up
    {73, 73, 132, 153},  // Page Up
    {75, 75, 115, 155},  // Left
    {0, 0, 143, 0},      // keypad 5 without Num Lock
    {77, 77, 116, 157},  // Right
    {79, 79, 117, 159},  // End
    {80, 80, 145, 160},  // Down
    {81, 81, 118, 161},  // Page Down
    {82, 82, 146, 162},  // Insert
    {83, 83, 147, 163},  // Delete
    {15, 15, 0, 0},      // Shift+Tab
    {0, 15, 148, 165},   // Tab: the plain one is byte 9
    {0, 0, 0, 28},       // Enter: byte 13
    {0, 0, 0, 1},        // Escape: byte 27
    {0, 0, 0, 14},       // Backspace: byte 8
}};

constexpr char kPlainBytes[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,      0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\r', '\x1b', '\b'};

Bytes ScanKey(std::uint8_t code) { return Bytes{'\0', static_cast<char>(code)}; }

// The unshifted key that carries a shifted symbol on a US keyboard.
char UnshiftedKey(char c) {
  constexpr const char* kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  constexpr const char* kUnshifted = "1234567890-=[];'`\\,./";
  if (const char* at = std::strchr(kShifted, c); at != nullptr && c != '\0') {
    return kUnshifted[at - kShifted];
  }
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

}  // namespace

Modifiers ModifiersFromParameter(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

std::optional<Bytes> PcKeyFor(NamedKey key, Modifiers modifiers) {
  const auto index = static_cast<std::size_t>(key);
  const ScanCodes& codes = kScanCodes[index];
  std::uint8_t code = codes.plain;
  if (modifiers.alt) {
    code = codes.alt;
  } else if (modifiers.ctrl) {
    code = codes.ctrl;
  } else if (modifiers.shift) {
    code = codes.shift;
  }
  if (code != 0) return ScanKey(code);
  if (!modifiers.alt && !modifiers.ctrl && kPlainBytes[index] != 0 &&
      (!modifiers.shift || key != NamedKey::kTab)) {
    return Bytes(1, kPlainBytes[index]);
  }
  return std::nullopt;
}

std::optional<Bytes> PcAltKeyFor(char character) {
  const char c = UnshiftedKey(character);
  constexpr const char* kRows[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  constexpr std::uint8_t kFirstCode[] = {16, 30, 43};
  for (int row = 0; row < 3; ++row) {
    if (const char* at = std::strchr(kRows[row], c); at != nullptr && c != '\0') {
      return ScanKey(static_cast<std::uint8_t>(kFirstCode[row] + (at - kRows[row])));
    }
  }
  if (c >= '1' && c <= '9') return ScanKey(static_cast<std::uint8_t>(120 + (c - '1')));
  if (c == '0') return ScanKey(129);
  if (c == '-') return ScanKey(130);
  if (c == '=') return ScanKey(131);
  if (c == ' ') return Bytes(1, ' ');
  return std::nullopt;
}

}  // namespace orivane
