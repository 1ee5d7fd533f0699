/*
 * Picks one character set from two names. A set ORIVANE_CHARSET must be readable or is reported as
 * a problem, while an unreadable locale set quietly gives way to the default.
 */
#include "script/ScriptCharset.h"

#include <string_view>

namespace orivane {

namespace {

bool IsAscii(std::string_view name) {
  return name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII";
}

}  // namespace

ScriptCharsetChoice ChooseScriptCharset(const char* named, const char* localeSet) {
  if (named != nullptr && *named != '\0') {
    if (auto charset = TerminalCharset::Named(named)) return {std::move(charset), {}};
    return {std::nullopt, std::string("ORIVANE_CHARSET=") + named +
                              " is not a character set it can read (one iconv knows that keeps "
                              "ASCII as it is, such as UTF-8 or ISO-8859-1)"};
  }
  // ANSI_X3.4-1968 is glibc's name for the C locale's set, so that locale skips the lookup.
  if (localeSet != nullptr && *localeSet != '\0' && !IsAscii(localeSet)) {
    if (auto charset = TerminalCharset::Named(localeSet)) return {std::move(charset), {}};
  }
  return {TerminalCharset(), {}};
}

}  // namespace orivane
