#pragma once

#include "cp437/Cp437Bytes.h"
#include "text/CrLfPieces.h"

namespace orivane {

// A banner file's bytes split into whole lines, as CrLfPieces splits them: each goes to
// `take(BytesView)` without its line end as soon as it ends; a last line without CR LF is a line
// too, unless it is empty. Only the line not yet ended is held.
class CrLfLines {
 public:
  template <typename Take>
  void Feed(BytesView bytes, Take&& take) {
    split_.Feed(
        bytes, [this](BytesView piece) { line_.append(piece); }, [this, &take] { EndLine(take); });
  }

  // Once every byte has been fed: the last line, if it did not end.
  template <typename Take>
  void Finish(Take&& take) {
    split_.Finish([this](BytesView piece) { line_.append(piece); });
    if (!line_.empty()) EndLine(take);
  }

  // Whether some of a line that has not ended is held.
  bool Holding() const { return !line_.empty() || split_.Holding(); }

 private:
  template <typename Take>
  void EndLine(Take& take) {
    take(BytesView(line_));
    line_.clear();
  }

  CrLfPieces split_;
  Bytes line_;
};

}  // namespace orivane
