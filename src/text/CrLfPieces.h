#pragma once

#include <cstddef>

#include "cp437/Cp437Bytes.h"

namespace orivane {

// Splits code page 437 text, as a banner file holds it, into lines as it comes, in pieces of any
// size. Only CR LF ends a line, so a lone CR or LF (a fill of Ctrl+M or Ctrl+J) stays a byte of
// its line, as it is a glyph on the screen. It holds nothing but a CR that may begin a line end:
// each run of a line's bytes goes to `piece(BytesView)` as it comes, and `end()` is called where
// a line ends.
class CrLfPieces {
 public:
  template <typename Piece, typename End>
  void Feed(BytesView bytes, Piece&& piece, End&& end) {
    std::size_t at = 0;
    if (pendingCr_ && !bytes.empty()) {
      pendingCr_ = false;
      if (bytes.front() == '\n') {
        end();
        at = 1;
      } else {
        piece(BytesView("\r"));
      }
    }
    while (at < bytes.size()) {
      const std::size_t cr = bytes.find('\r', at);
      if (cr == BytesView::npos) {
        piece(bytes.substr(at));
        return;
      }
      if (cr + 1 == bytes.size()) {
        if (cr > at) piece(bytes.substr(at, cr - at));
        pendingCr_ = true;
        return;
      }
      if (bytes[cr + 1] == '\n') {
        if (cr > at) piece(bytes.substr(at, cr - at));
        end();
        at = cr + 2;
      } else {
        piece(bytes.substr(at, cr + 1 - at));
        at = cr + 1;
      }
    }
  }

  // Once every byte has been fed: a CR left at the very end is a byte of the last line.
  template <typename Piece>
  void Finish(Piece&& piece) {
    if (pendingCr_) piece(BytesView("\r"));
    pendingCr_ = false;
  }

  // Whether a CR is held that may begin a line end.
  bool Holding() const { return pendingCr_; }

 private:
  bool pendingCr_ = false;
};

}  // namespace orivane
