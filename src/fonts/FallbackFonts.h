#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fonts/BitmapFont.h"

namespace orivane {

// The 8x8 console fonts in their fixed order (FallbackFontNames), each read the first time a
// character is looked for past the ones before it, and kept for the run. A font that is not
// installed, or cannot be read, is passed over.
class FallbackFonts {
 public:
  struct Found {
    FontGlyph glyph;
    std::string font;  // its name
  };
  std::optional<Found> Find(char32_t character);

  // Whether any of them is installed at all.
  static bool AnyInstalled();

 private:
  struct Entry {
    std::string name;
    std::optional<BitmapFont> font;
  };
  std::vector<Entry> read_;  // the fonts read so far, in order
};

}  // namespace orivane
