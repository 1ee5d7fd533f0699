#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/CrLfLines.h"

namespace orivane {

// The lines of a banner file's code page 437 bytes, each without its line end, split as CrLfLines
// splits them, kept for the text route.
class BannerFileLines {
 public:
  void Feed(std::string_view bytes);
  // Every line, once every byte has been fed.
  std::vector<std::string> Finish();

 private:
  std::vector<std::string> lines_;
  CrLfLines split_;
};

}  // namespace orivane
