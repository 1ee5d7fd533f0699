#pragma once

#include "cp437/Cp437Bytes.h"

namespace orivane {

// Splits a banner file's bytes into lines as they come, in pieces of any size: only CR LF ends a
// line, so a lone CR or LF (a fill of Ctrl+M or Ctrl+J) stays a byte of its line, as it is a
// glyph on the screen; a last line without CR LF is a line too, unless it is empty. Each line
// goes to `take(BytesView)` without its line end, as soon as it ends; only the line not
// yet ended is held.
class CrLfLines {
 public:
  template <typename Take>
  void Feed(BytesView bytes, Take&& take) {
    // A line's bytes are taken a run at a time, up to each CR.
    std::size_t at = 0;
    if (pendingCr_ && !bytes.empty()) {
      pendingCr_ = false;
      if (bytes.front() == '\n') {
        EndLine(take);
        at = 1;
      } else {
        line_ += '\r';
      }
    }
    while (at < bytes.size()) {
      const std::size_t cr = bytes.find('\r', at);
      if (cr == BytesView::npos) {
        line_.append(bytes.substr(at));
        return;
      }
      line_.append(bytes.substr(at, cr - at));
      if (cr + 1 == bytes.size()) {
        pendingCr_ = true;
        return;
      }
      if (bytes[cr + 1] == '\n') {
        EndLine(take);
        at = cr + 2;
      } else {
        line_ += '\r';
        at = cr + 1;
      }
    }
  }

  // Once every byte has been fed: the last line, if it did not end.
  template <typename Take>
  void Finish(Take&& take) {
    if (pendingCr_) line_ += '\r';
    pendingCr_ = false;
    if (!line_.empty()) EndLine(take);
  }

 private:
  template <typename Take>
  void EndLine(Take& take) {
    take(BytesView(line_));
    line_.clear();
  }

  Bytes line_;
  bool pendingCr_ = false;
};

}  // namespace orivane
