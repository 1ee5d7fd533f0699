#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orivane {

// The lines of a banner file's code page 437 bytes, each without its line end: only CR LF ends a
// line, so a lone CR or LF (a fill of Ctrl+M or Ctrl+J) stays a byte of its line, as it is a
// glyph on the screen. Bytes may come in pieces of any size; a last line without CR LF is a
// line too.
class BannerFileLines {
 public:
  void Feed(std::string_view bytes);
  // Every line, once every byte has been fed.
  std::vector<std::string> Finish();

 private:
  void EndLine();

  std::vector<std::string> lines_;
  std::string line_;
  bool pendingCr_ = false;
};

}  // namespace orivane
