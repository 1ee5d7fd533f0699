#pragma once

#include <optional>
#include <string>

#include "terminal/LineDrawing.h"
#include "terminal/TerminalCharset.h"

namespace orivane {

struct CharsetChoice {
  std::optional<TerminalCharset> charset;
  std::string problem;  // why there is none
};

// The character set the terminal is written and read in. `named` (ORIVANE_CHARSET), when set and
// not empty, wins: a UTF-8 terminal is often run under the C locale (in a container, over ssh),
// whose set is ASCII. A set it names that cannot be used is a problem to say, not a guess. Else
// it is `localeSet`, the locale's own (nl_langinfo(CODESET)), and ASCII when the C library could
// not convert to that. Outside UTF-8 the terminal's `lineDrawing` draws the lines the set lacks.
CharsetChoice ChooseCharset(const char* named, const char* localeSet,
                            const LineDrawing& lineDrawing = {});

}  // namespace orivane
