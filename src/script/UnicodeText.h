#pragma once

#include <string>

namespace orivane {

// A text in Unicode's composed form (NFC): a letter and the accent that follows it become the one
// letter Unicode has for the two, as most keyboards type them. Through libunistring, loaded the
// first time a text needs it; where it cannot be loaded the text stays as typed.
std::u32string ComposedText(const std::u32string& text);

// Whether a character takes two columns of a terminal (the ideographs and others of East Asia);
// not known, and so not, where libunistring cannot be loaded.
bool IsWideCharacter(char32_t character);

}  // namespace orivane
