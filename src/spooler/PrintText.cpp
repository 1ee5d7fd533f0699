/*
 * Converts bytes to glyphs one at a time while counting the shape of the text. Convert holds back
 * a CR until the next byte tells whether the two end a line. Finish writes a CR still held and
 * judges the last block, so it comes after the last Convert and before Shape is asked for
 * letterLines.
 */
#include "spooler/PrintText.h"

#include "cp437/Cp437.h"

namespace orivane {

namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;

}  // namespace

std::string PrintTextConverter::Convert(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (pendingCr_) {
      pendingCr_ = false;
      if (byte == kLf) {
        EndLine(out);
        continue;
      }
      // The held CR was a glyph, and the current byte is still to be handled: CR CR LF gives one
      // glyph, then a line end.
      AddGlyph(kCr, out);
    }
    if (byte == kCr) {
      pendingCr_ = true;
    } else {
      AddGlyph(byte, out);
    }
  }
  return out;
}

std::string PrintTextConverter::Finish() {
  std::string out;
  if (pendingCr_) {
    pendingCr_ = false;
    AddGlyph(kCr, out);
  }
  // A last line without its CR LF, or a last block without its empty line, is not a banner's.
  if (lineLength_ > 0 || blockLines_ > 0) blocksAlike_ = false;
  finished_ = true;
  return out;
}

TextShape PrintTextConverter::Shape() const {
  TextShape shape;
  shape.widestLine = widestLine_ > lineLength_ ? widestLine_ : lineLength_;
  // Blocks of 7 lines, each with its empty line, give 8.
  if (finished_ && blocksAlike_ && firstBlockLines_ > 0) shape.letterLines = firstBlockLines_ + 1;
  return shape;
}

void PrintTextConverter::AddGlyph(unsigned char byte, std::string& out) {
  out += glyphOf_ ? glyphOf_(byte) : Cp437ToUtf8(byte);
  ++lineLength_;
}

void PrintTextConverter::EndLine(std::string& out) {
  out += lineEnd_;
  if (lineLength_ > widestLine_) widestLine_ = lineLength_;
  if (lineLength_ > 0) {
    ++blockLines_;
  } else if (blockLines_ == 0) {
    blocksAlike_ = false;  // two empty lines in a row, or one at the start
  } else {
    if (firstBlockLines_ == 0) {
      firstBlockLines_ = blockLines_;
    } else if (blockLines_ != firstBlockLines_) {
      blocksAlike_ = false;
    }
    blockLines_ = 0;
  }
  lineLength_ = 0;
}

}  // namespace orivane
