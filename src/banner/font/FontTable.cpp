#include "banner/Font.h"

namespace orivane {

// Placeholder until the glyphs are drawn: every code blank.
const std::array<std::uint8_t, kFontBytes>& FontTable() {
  static const std::array<std::uint8_t, kFontBytes> table{};
  return table;
}

}  // namespace orivane
