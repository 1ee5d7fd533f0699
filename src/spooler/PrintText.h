#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace orivane {

// What the page layout needs to know of a text. A file to print may be of any size, and so may
// its lines: the counts are as wide as a file's size can be.
struct TextShape {
  std::uint64_t widestLine = 0;   // in characters
  std::uint64_t letterLines = 0;  // the lines of each block, its empty line included; 0 when the
                                  // text is not blocks of one height, each ended by an empty line
};

// Turns code page 437 text, as a banner file holds it, into the UTF-8 plain text the spooler's
// text filter reads. Each byte becomes the glyph the screen shows for it, byte 0 a blank; only
// the pair CR LF ends a line, and it becomes LF (the text filter ends a line at LF and reads a
// CR as a return to the line's start, so LF alone is what it needs). A lone CR, LF, FF or TAB is a
// glyph like any other byte, so no fill character can break a line or a page. Bytes may come in
// pieces of any size: a CR at the end of one piece waits for the next.
class PrintTextConverter {
 public:
  // What each byte is written as instead of its UTF-8, for a terminal's character set.
  using GlyphOf = std::function<std::string_view(std::uint8_t)>;

  // `lineEnd` is what a CR LF becomes: the spooler's LF, or CR LF again where the text stays a
  // banner file in another character set.
  explicit PrintTextConverter(GlyphOf glyphOf = {}, std::string_view lineEnd = "\n")
      : glyphOf_(std::move(glyphOf)), lineEnd_(lineEnd) {}

  // The UTF-8 for these bytes, as far as it is known yet.
  std::string Convert(std::string_view bytes);
  // The rest, once the input has ended.
  std::string Finish();
  // The shape of all the text converted; complete after Finish.
  TextShape Shape() const;

 private:
  // Goes through the bytes, counting the shape, and hands on each run of glyphs' bytes and each
  // line end.
  template <typename PutGlyphs, typename PutLineEnd>
  void Walk(std::string_view bytes, PutGlyphs putGlyphs, PutLineEnd putLineEnd);
  void EndLine();

  GlyphOf glyphOf_;
  std::string lineEnd_;
  bool pendingCr_ = false;
  std::uint64_t lineLength_ = 0;
  std::uint64_t widestLine_ = 0;
  std::uint64_t blockLines_ = 0;       // lines of the block being read, so far
  std::uint64_t firstBlockLines_ = 0;  // lines of the first block, empty line not counted
  bool blocksAlike_ = true;
  bool finished_ = false;
};

}  // namespace orivane
