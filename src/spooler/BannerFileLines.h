#pragma once

#include <vector>

#include "cp437/Cp437Bytes.h"
#include "text/CrLfLines.h"

namespace orivane {

// The lines of a banner file's code page 437 bytes, each without its line end, split as CrLfLines
// splits them, kept for the text route.
class BannerFileLines {
 public:
  void Feed(BytesView bytes);
  // Every line, once every byte has been fed.
  std::vector<Bytes> Finish();

 private:
  std::vector<Bytes> lines_;
  CrLfLines split_;
};

}  // namespace orivane
