#pragma once

#include <cstdint>
#include <limits>

#include "cp437/Cp437Bytes.h"

namespace orivane {

// The blank margin a banner carries on the left, on every one of its lines, which the spooler
// leaves out so that the page layout centres the letters and not the letters with their margin.
// Code page 437 text as a banner file holds it: a line ends at CR LF, and a blank is a space or
// byte 0 (which shows as one). Bytes may come in pieces of any size.

// Counts the blank columns every line that is not empty begins with. No line is left empty by
// taking them away: a line of blanks alone keeps one.
class LeftMarginCount {
 public:
  void Feed(BytesView bytes);
  // The columns to leave out, once every byte has been fed.
  std::uint64_t Columns();

 private:
  void Put(unsigned char byte);
  void EndLine();

  static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
  bool pendingCr_ = false;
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

 private:
  std::uint64_t columns_;
  std::uint64_t column_ = 0;  // the line's bytes so far, kept or left out
  bool inMargin_ = true;
  bool pendingCr_ = false;
};

}  // namespace orivane
