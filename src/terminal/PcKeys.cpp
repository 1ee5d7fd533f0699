#include "terminal/PcKeys.h"

#include <iterator>
#include <string_view>

#include "text/LetterCase.h"

namespace orivane {

namespace {

using enum NamedKey;

// What the PC keyboard gives for a named key: a scan code for each modifier (0 where it has none),
// and for the keys that are a byte without Ctrl or Alt, that byte.
struct PcKey {
  NamedKey key;
  std::uint8_t plain, shift, ctrl, alt;
  char byte = 0;
};

// One row for each named key, in their order. The PC gives the shifted grey keys their plain codes.
constexpr PcKey kPcKeys[] = {
    {kF1, 59, 84, 94, 104},        {kF2, 60, 85, 95, 105},          {kF3, 61, 86, 96, 106},
    {kF4, 62, 87, 97, 107},        {kF5, 63, 88, 98, 108},          {kF6, 64, 89, 99, 109},
    {kF7, 65, 90, 100, 110},       {kF8, 66, 91, 101, 111},         {kF9, 67, 92, 102, 112},
    {kF10, 68, 93, 103, 113},      {kF11, 133, 135, 137, 139},      {kF12, 134, 136, 138, 140},
    {kHome, 71, 71, 119, 151},     {kUp, 72, 72, 141, 152},         {kPageUp, 73, 73, 132, 153},
    {kLeft, 75, 75, 115, 155},     {kCenter, 0, 0, 143, 0},  // keypad 5 without Num Lock
    {kRight, 77, 77, 116, 157},    {kEnd, 79, 79, 117, 159},        {kDown, 80, 80, 145, 160},
    {kPageDown, 81, 81, 118, 161}, {kInsert, 82, 82, 146, 162},     {kDelete, 83, 83, 147, 163},
    {kBackTab, 15, 15, 0, 0},      {kTab, 0, 15, 148, 165, '\t'},   {kEnter, 0, 0, 0, 28, '\r'},
    {kEscape, 0, 0, 0, 1, '\x1b'}, {kBackspace, 0, 0, 0, 14, '\b'},
};

constexpr bool RowsInKeyOrder() {
  for (std::size_t i = 0; i < std::size(kPcKeys); ++i) {
    if (static_cast<std::size_t>(kPcKeys[i].key) != i) return false;
  }
  return true;
}
static_assert(std::size(kPcKeys) == static_cast<std::size_t>(kCount), "a row for every named key");
static_assert(RowsInKeyOrder(), "row i is named key i");

// The keys that carry the shifted symbols on a US keyboard, symbol for symbol.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";
static_assert(kShifted.size() == kUnshifted.size());

// The character keys a row at a time, each row's scan codes counting up from its first.
struct KeyRow {
  std::string_view keys;
  std::uint8_t firstCode;
};

// Alt with a letter gives the scan code of its key; the digit row has codes of its own with Alt.
constexpr KeyRow kAltRows[] = {
    {"1234567890-=", 120},
    {"qwertyuiop[]", 16},
    {"asdfghjkl;'`", 30},
    {"\\zxcvbnm,./", 43},
};

Bytes ScanKey(std::uint8_t code) { return Bytes{'\0', static_cast<char>(code)}; }

char UnshiftedKey(char c) {
  if (const std::size_t at = kShifted.find(c); at != std::string_view::npos) return kUnshifted[at];
  return AsciiLower(c);
}

}  // namespace

Modifiers ModifiersFromParameter(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

std::optional<Bytes> PcKeyFor(NamedKey key, Modifiers modifiers) {
  const PcKey& row = kPcKeys[static_cast<std::size_t>(key)];
  const std::uint8_t code = modifiers.alt     ? row.alt
                            : modifiers.ctrl  ? row.ctrl
                            : modifiers.shift ? row.shift
                                              : row.plain;
  if (code != 0) return ScanKey(code);
  if (!modifiers.alt && !modifiers.ctrl && row.byte != 0) return Bytes(1, row.byte);
  return std::nullopt;
}

std::optional<Bytes> PcAltKeyFor(char character) {
  const char c = UnshiftedKey(character);
  for (const KeyRow& row : kAltRows) {
    if (const std::size_t at = row.keys.find(c); at != std::string_view::npos) {
      return ScanKey(static_cast<std::uint8_t>(row.firstCode + at));
    }
  }
  if (c == ' ') return Bytes(1, ' ');
  return std::nullopt;
}

}  // namespace orivane
