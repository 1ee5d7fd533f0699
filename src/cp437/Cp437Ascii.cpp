#include "cp437/Cp437Ascii.h"

#include <array>
#include <string_view>

namespace orivane {

namespace {

// Rows of 16 bytes; the rows of ASCII (32-126) are filled in below.
constexpr char kControlRange[32 + 1] =
    " oOv+%^o#o0mfdd*"   // 0: blank, faces, suits, bullets, circles, male, female, notes, sun
    "><|!PS_|^v><L-^v";  // 16: triangles, arrows, double exclamation, pilcrow, section, ...
constexpr char kUpperHalf[128 + 1] =
    "CueaaaaceeeiiiAA"   // 128: accented letters
    "EaAooouuyOUcLYPf"   // 144: more letters, cent, pound, yen, peseta, florin
    "aiounNao?--//!<>"   // 160: letters, ordinals, inverted question mark, nots, fractions, ...
    ":%#|++++++|+++++"   // 176: shades, lines and junctions
    "++++-++++++++=++"   // 192
    "+++++++++++#_[]\""  // 208: junctions, full and half blocks
    "aBGpSsutFOOd8fen"   // 224: Greek and mathematical letters, infinity, intersection
    "=+><()/~o..vn2# ";  // 240: identity, plus-minus, comparisons, integral halves, ...

// A row cut short would leave bytes without a stand-in.
static_assert(std::string_view(kControlRange).size() == 32);
static_assert(std::string_view(kUpperHalf).size() == 128);

constexpr std::array<char, 256> MakeTable() {
  std::array<char, 256> table{};
  for (int i = 0; i < 32; ++i) table[i] = kControlRange[i];
  for (int i = 32; i < 127; ++i) table[i] = static_cast<char>(i);
  table[127] = '^';  // the house
  for (int i = 0; i < 128; ++i) table[128 + i] = kUpperHalf[i];
  return table;
}

constexpr std::array<char, 256> kTable = MakeTable();

}  // namespace

char Cp437ToAscii(std::uint8_t byte) { return kTable[byte]; }

}  // namespace orivane
