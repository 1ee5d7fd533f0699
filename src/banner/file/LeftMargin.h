#pragma once

#include <cstdint>
#include <limits>

#include "cp437/Cp437Bytes.h"
#include "text/CrLfPieces.h"

namespace orivane {

// The blank margin a banner carries on the left of every line, which a page leaves out so that it
// centres the letters and not the letters with their margin. A blank is a space or byte 0 (which
// shows as one). Bytes may come in pieces of any size, split into lines as CrLfPieces splits them.

// Counts the blank columns every line that is not empty begins with. No line is left empty by
// taking them away: a line of blanks alone keeps one.
class LeftMarginCount {
 public:
  void Feed(BytesView bytes);
  // One whole line, without its line end.
  void AddLine(BytesView line);
  // The columns to leave out, once every byte or line has been given.
  std::uint64_t Columns();

 private:
  void Take(BytesView piece);
  void EndLine();

  static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
  CrLfPieces split_;
  bool inMargin_ = true;
  std::uint64_t length_ = 0;
  std::uint64_t blanks_ = 0;
  std::uint64_t fewestBlanks_ = kNone;
  std::uint64_t shortest_ = kNone;
};

// Leaves out up to `columns` blanks at the start of every line; a line's first byte that is not
// a blank ends its margin, so nothing but blanks is ever left out.
class LeftMarginCut {
 public:
  explicit LeftMarginCut(std::uint64_t columns) : columns_(columns) {}
  Bytes Cut(BytesView bytes);
  // What is left once every byte has been cut: a CR the bytes ended with.
  Bytes Finish();

 private:
  void Take(BytesView piece, Bytes& out);

  CrLfPieces split_;
  std::uint64_t columns_;
  std::uint64_t column_ = 0;  // the line's blanks left out so far
  bool inMargin_ = true;
};

}  // namespace orivane
