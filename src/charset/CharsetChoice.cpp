#include "charset/CharsetChoice.h"

#include <string_view>
#include <utility>

#include "errors/ShellQuote.h"

namespace orivane {

namespace {

// The C locale's own set, which iconv always has, under the names a C library gives it.
constexpr std::string_view kAsciiName = "ANSI_X3.4-1968";

bool IsAscii(std::string_view name) {
  return name == kAsciiName || name == "ASCII" || name == "US-ASCII";
}

}  // namespace

CharsetChoice ChooseCharset(const char* named, const char* localeSet,
                            const LineDrawing& lineDrawing, AsciiLocale ascii) {
  if (named != nullptr && *named != '\0') {
    std::optional<TerminalCharset> charset = TerminalCharset::Named(named, lineDrawing);
    if (!charset) {
      const std::string setting = "ORIVANE_CHARSET=" + ShellQuoted(named);
      if (TerminalCharset::ShiftsState(named)) {
        return {std::nullopt, setting +
                                  " shifts state between characters, which it cannot follow "
                                  "(name a set without shifts, such as UTF-8 or EUC-JP)"};
      }
      return {std::nullopt, setting +
                                " is not a character set it can use (one iconv knows that keeps "
                                "ASCII as it is, such as UTF-8 or ISO-8859-1)"};
    }
    return {std::move(charset), {}};
  }
  const bool asUtf8 = ascii == AsciiLocale::kUtf8;
  if (localeSet != nullptr && *localeSet != '\0' && !(asUtf8 && IsAscii(localeSet))) {
    if (auto charset = TerminalCharset::Named(localeSet, lineDrawing)) {
      return {std::move(charset), {}};
    }
  }
  if (!asUtf8) {
    if (auto charset = TerminalCharset::Named(std::string(kAsciiName), lineDrawing)) {
      return {std::move(charset), {}};
    }
  }
  // UTF-8: asked for, or a C library without converters at all, where it is what the terminal
  // most likely takes.
  return {TerminalCharset(), {}};
}

}  // namespace orivane
