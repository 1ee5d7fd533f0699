#pragma once

#include <optional>
#include <string>

#include "terminal/TerminalCharset.h"

namespace orivane {

struct ScriptCharsetChoice {
  std::optional<TerminalCharset> charset;
  std::string problem;  // why there is none
};

// The character set text and fill arrive in and `--encoding=locale` writes: `named`
// (ORIVANE_CHARSET) when set, else the locale's (`localeSet`, nl_langinfo(CODESET)). The C and
// POSIX locales' ASCII is read as UTF-8: it is what terminals send today, and ASCII is the same.
ScriptCharsetChoice ChooseScriptCharset(const char* named, const char* localeSet);

}  // namespace orivane
