#include "charset/LineDrawing.h"

#include <utility>

namespace orivane {

namespace {

// Code page 437 bytes and the VT100 special graphics letter of the glyph (curses' ACS_ names).
constexpr std::pair<std::uint8_t, char> kVt100Forms[] = {
    {196, 'q'}, {205, 'q'},                          // ACS_HLINE
    {179, 'x'}, {186, 'x'},                          // ACS_VLINE
    {218, 'l'}, {201, 'l'}, {213, 'l'}, {214, 'l'},  // ACS_ULCORNER
    {191, 'k'}, {187, 'k'}, {184, 'k'}, {183, 'k'},  // ACS_URCORNER
    {192, 'm'}, {200, 'm'}, {212, 'm'}, {211, 'm'},  // ACS_LLCORNER
    {217, 'j'}, {188, 'j'}, {190, 'j'}, {189, 'j'},  // ACS_LRCORNER
    {195, 't'}, {204, 't'}, {198, 't'}, {199, 't'},  // ACS_LTEE
    {180, 'u'}, {185, 'u'}, {181, 'u'}, {182, 'u'},  // ACS_RTEE
    {193, 'v'}, {202, 'v'}, {207, 'v'}, {208, 'v'},  // ACS_BTEE
    {194, 'w'}, {203, 'w'}, {209, 'w'}, {210, 'w'},  // ACS_TTEE
    {197, 'n'}, {206, 'n'}, {216, 'n'}, {215, 'n'},  // ACS_PLUS
    {177, 'a'},                                      // ACS_CKBOARD, the medium shade
    {219, '0'},                                      // ACS_BLOCK
    {248, 'f'},                                      // ACS_DEGREE
    {241, 'g'},                                      // ACS_PLMINUS
    {243, 'y'},                                      // ACS_LEQUAL
    {242, 'z'},                                      // ACS_GEQUAL
    {227, '{'},                                      // ACS_PI
    {156, '}'},                                      // ACS_STERLING
    {250, '~'}, {249, '~'}, {7, '~'},                // ACS_BULLET
    {4, '`'},                                        // ACS_DIAMOND
    {16, '+'},  {26, '+'},                           // ACS_RARROW
    {17, ','},  {27, ','},                           // ACS_LARROW
    {24, '-'},  {30, '-'},                           // ACS_UARROW
    {25, '.'},  {31, '.'},                           // ACS_DARROW
};

}  // namespace

std::string LineDrawing::Glyph(std::uint8_t byte) const {
  if (enter.empty() || leave.empty()) return {};
  for (const auto& [cp437, vt100] : kVt100Forms) {
    if (cp437 != byte) continue;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (pairs[i] == vt100) return enable + enter + pairs[i + 1] + leave;
    }
    return {};
  }
  return {};
}

}  // namespace orivane
