/*
 * Composes text to NFC and tells which characters fill one column, asking libunistring, which is
 * loaded at run time. ASCII is answered without it; where it cannot be loaded, other text stays as
 * it came and no other character counts as one column.
 */
#include "script/UnicodeText.h"

#include <uninorm.h>

#include <cstdlib>

#include "loading/RuntimeLibrary.h"

namespace orivane {

namespace {

struct Unistring {
  uint32_t* (*normalize)(uninorm_t, const uint32_t*, size_t, uint32_t*, size_t*) = nullptr;
  int (*width)(ucs4_t, const char*) = nullptr;
  const unicode_normalization_form* nfc = nullptr;
  bool loaded = false;
};

// Debian's libunistring under the sonames of its releases, the newest first.
Unistring Load(const char* name) {
  Unistring found;
  // Once all is found the library stays loaded.
  RuntimeLibrary library(name);
  library.Find("u32_normalize", found.normalize)
      .Find("uc_width", found.width)
      .Find("uninorm_nfc", found.nfc);
  found.loaded = library.Problem().empty();
  return found;
}

const Unistring& Library() {
  // Loaded on the first call only; a failure is kept too, so the names are not tried again.
  static const Unistring library = [] {
    for (const char* name : {"libunistring.so.5", "libunistring.so.2"}) {
      if (Unistring found = Load(name); found.loaded) return found;
    }
    return Unistring{};
  }();
  return library;
}

}  // namespace

std::u32string ComposedText(std::u32string text) {
  bool ascii = true;
  for (const char32_t c : text) ascii = ascii && c < 0x80;
  if (ascii) return text;
  const Unistring& library = Library();
  if (!library.loaded) return text;
  std::size_t length = 0;
  // Given no buffer, the library allocates the result with malloc, hence the copy and the free
  // below.
  uint32_t* const composed = library.normalize(
      library.nfc, reinterpret_cast<const uint32_t*>(text.data()), text.size(), nullptr, &length);
  if (composed == nullptr) return text;
  std::u32string result(reinterpret_cast<const char32_t*>(composed), length);
  std::free(composed);
  return result;
}

bool TakesOneColumn(char32_t character) {
  // Printable ASCII, leaving out DEL (0x7F).
  if (character >= 0x20 && character < 0x7F) return true;
  const Unistring& library = Library();
  // Combining marks (width 0) and wide characters (2) fail here.
  return library.loaded && library.width(character, "UTF-8") == 1;
}

}  // namespace orivane
