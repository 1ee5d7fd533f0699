#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charset/TerminalCharset.h"
#include "cp437/Cp437Bytes.h"
#include "text/CrLfPieces.h"

namespace orivane {

// What the page layout needs to know of a text, counted as it is converted. A file to print may
// be of any size, and so may its lines: the counts are as wide as a file's size can be.
struct TextShape {
  std::uint64_t widestLine = 0;   // in characters
  std::uint64_t letterLines = 0;  // the lines of each block, its empty line included; 0 when the
                                  // text is not blocks of one height, each ended by an empty line
};

// Turns code page 437 text, as a banner file holds it, into text in a character set: each byte
// becomes the glyph the screen shows for it (TerminalCharset::Glyph; in UTF-8 its Unicode
// character, byte 0 a blank), and only the pair CR LF ends a line. A lone CR, LF, FF or TAB is a
// glyph like any other byte, so no fill character can break a line or a page. So an ASCII banner
// is the same bytes in every set. Bytes may come in pieces of any size: a CR at the end of one
// piece waits for the next. It serves the print spooler (UTF-8 plain text, LF line ends: the text
// filter ends a line at LF and reads a CR as a return to the line's start) and the scripting
// mode's standard output and files (the locale's set or UTF-8, CR LF kept).
class GlyphTextConverter {
 public:
  // `lineEnd` is what a CR LF becomes: the spooler's LF, or CR LF again where the text stays a
  // banner file in another character set.
  explicit GlyphTextConverter(TerminalCharset charset = {}, std::string_view lineEnd = "\n");

  // Appends the text for these bytes, as far as it is known yet, to `out`: the caller's buffer,
  // which a caller converting piece after piece clears and fills again rather than taking a new
  // string each time.
  void Convert(BytesView bytes, std::string& out);
  std::string Convert(BytesView bytes) {
    std::string out;
    Convert(bytes, out);
    return out;
  }
  // Whether the text is UTF-8.
  bool IsUtf8() const { return charset_.IsUtf8(); }
  // The rest, once the input has ended.
  std::string Finish();
  // The shape of all the text converted; complete after Finish.
  TextShape Shape() const;

 private:
  // Goes through the bytes, counting the shape, and hands on each run of glyphs' bytes and each
  // line end.
  template <typename PutGlyphs, typename PutLineEnd>
  void Walk(BytesView bytes, PutGlyphs putGlyphs, PutLineEnd putLineEnd);
  void EndLine();

  // A byte's glyph in four bytes, so that every glyph is put in place by one fixed-size copy: a
  // file to print may be gigabytes.
  struct PaddedGlyph {
    char bytes[4] = {};
    std::uint8_t size = 0;
  };

  TerminalCharset charset_;
  std::string lineEnd_;
  // Every glyph padded, where none is longer than three bytes (UTF-8's all are; a set's own
  // characters are; a terminal's line-drawing switches are not): empty otherwise.
  std::vector<PaddedGlyph> padded_;
  bool asciiKept_ = true;  // printable ASCII is its own glyph, as in every set so far
  CrLfPieces split_;
  std::uint64_t lineLength_ = 0;
  std::uint64_t widestLine_ = 0;
  std::uint64_t blockLines_ = 0;       // lines of the block being read, so far
  std::uint64_t firstBlockLines_ = 0;  // lines of the first block, empty line not counted
  bool blocksAlike_ = true;
  bool finished_ = false;
};

}  // namespace orivane
