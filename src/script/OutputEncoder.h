#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "spooler/PrintText.h"
#include "terminal/TerminalCharset.h"

namespace orivane {

// A banner's code page 437 bytes as text in another character set, by the rule the spooler's text
// follows (PrintTextConverter): only CR LF ends a line, and stays CR LF; every other byte becomes
// the glyph the PC shows for it, byte 0 a blank. So an ASCII banner is the same bytes in every
// set. Outside UTF-8 a glyph is what the set sends for it (TerminalCharset::Glyph). Bytes may
// come in pieces of any size.
class OutputEncoder {
 public:
  // UTF-8 when `charset` is none or is UTF-8.
  explicit OutputEncoder(std::optional<TerminalCharset> charset = std::nullopt);

  std::string Convert(std::string_view bytes) { return converter_.Convert(bytes); }
  std::string Finish() { return converter_.Finish(); }

 private:
  PrintTextConverter converter_;
};

}  // namespace orivane
