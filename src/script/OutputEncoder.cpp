/*
 * Chooses the glyph lookup for a character set and hands it to the converter, which does the rest.
 */
#include "script/OutputEncoder.h"

#include <utility>

namespace orivane {

namespace {

PrintTextConverter::GlyphOf GlyphsOf(std::optional<TerminalCharset> charset) {
  if (!charset || charset->IsUtf8()) return {};  // the converter's own UTF-8
  // The lambda owns the set, so the lookup outlives the constructor's argument.
  return [set = std::move(*charset)](std::uint8_t byte) { return set.Glyph(byte); };
}

}  // namespace

OutputEncoder::OutputEncoder(std::optional<TerminalCharset> charset)
    : converter_(GlyphsOf(std::move(charset)), "\r\n") {}

}  // namespace orivane
