#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orivane {

// One character read from the front of UTF-8 bytes.
struct Utf8Character {
  enum Kind { kIncomplete, kValid, kInvalid } kind = kIncomplete;
  std::size_t length = 0;  // the bytes it takes up; for kInvalid, the bytes refused together
  char32_t codePoint = 0;  // for kValid
};

// The character at the front of `bytes`. A byte that cannot lead a character is invalid on its
// own; a character broken off by a byte that does not continue it is invalid up to that byte, so
// the byte is read again as the start of the next one. Bytes that end before the character does
// are incomplete: the rest may still come. Overlong forms, surrogates and values past U+10FFFF
// are invalid, and known to be from the second byte: the lead is refused on its own, as if broken
// off there, and the second byte is read again (a lone continuation, invalid in its turn).
Utf8Character DecodeUtf8(std::string_view bytes);

// A code point up to U+10FFFF as UTF-8; a surrogate or anything beyond is the replacement
// character.
std::string EncodeUtf8(char32_t codePoint);

}  // namespace orivane
