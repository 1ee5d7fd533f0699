#pragma once

#include <string>

namespace orivane {

// A text in Unicode's composed form (NFC): a letter and the accent that follows it become the one
// letter Unicode has for the two, as most keyboards type them. Through libunistring, loaded the
// first time a text needs it; where it cannot be loaded the text stays as typed.
std::u32string ComposedText(std::u32string text);

// Whether a character takes exactly one column of a terminal: not a wide one (the ideographs and
// others of East Asia take two), nor one of none (a combining accent, which joins the character
// before it). Where libunistring cannot be loaded, every character but ASCII's is taken to be of
// another width: nothing is known of it.
bool TakesOneColumn(char32_t character);

}  // namespace orivane
