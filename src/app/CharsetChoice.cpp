#include "app/CharsetChoice.h"

#include <utility>

namespace orivane {

CharsetChoice ChooseCharset(const char* named, const char* localeSet,
                            const LineDrawing& lineDrawing) {
  if (named != nullptr && *named != '\0') {
    std::optional<TerminalCharset> charset = TerminalCharset::Named(named, lineDrawing);
    if (!charset) {
      return {std::nullopt, std::string("ORIVANE_CHARSET=") + named +
                                " is not a character set it can write (one iconv knows that keeps "
                                "ASCII as it is, such as UTF-8 or ISO-8859-1)"};
    }
    return {std::move(charset), {}};
  }
  if (localeSet != nullptr && *localeSet != '\0') {
    if (auto charset = TerminalCharset::Named(localeSet, lineDrawing))
      return {std::move(charset), {}};
  }
  // The C locale's own set, which iconv always has.
  if (auto charset = TerminalCharset::Named("ANSI_X3.4-1968", lineDrawing))
    return {std::move(charset), {}};
  // A C library without converters at all: UTF-8, as the terminal most likely takes.
  return {TerminalCharset(), {}};
}

}  // namespace orivane
