#pragma once

#include <optional>
#include <string>

#include "charset/LineDrawing.h"
#include "charset/TerminalCharset.h"

namespace orivane {

struct CharsetChoice {
  std::optional<TerminalCharset> charset;
  std::string problem;  // why there is none
};

// What the ASCII of the C and POSIX locales stands for. On the screen it is what it says: nothing
// beyond ASCII is sent. Text read from a script is taken as UTF-8 there, since that is what
// terminals and files hold today, and ASCII reads the same either way.
enum class AsciiLocale { kAscii, kUtf8 };

// The character set a terminal or a script's text is written and read in. `named`
// (ORIVANE_CHARSET), when set and not empty, wins: a UTF-8 terminal is often run under the C
// locale (in a container, over ssh), whose set is ASCII. A set it names that cannot be used is a
// problem to say, not a guess. Else it is `localeSet`, the locale's own (nl_langinfo(CODESET)),
// and what `ascii` says where that is ASCII or the C library could not convert to it. Outside
// UTF-8 the terminal's `lineDrawing` draws the lines the set lacks.
CharsetChoice ChooseCharset(const char* named, const char* localeSet,
                            const LineDrawing& lineDrawing = {},
                            AsciiLocale ascii = AsciiLocale::kAscii);

}  // namespace orivane
