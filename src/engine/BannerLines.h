#pragma once

#include <concepts>
#include <optional>

#include "banner/file/BannerGeometry.h"
#include "engine/GlyphBits.h"
#include "engine/GlyphImage.h"
#include "text/Bytes.h"

namespace orivane {

// Where banner lines go: pieces of a line, then its end (CR LF). The interactive run's banner
// file takes each piece as a write of its own; the scripting mode gathers them in a buffer.
template <class Sink>
concept BannerSink = requires(Sink& sink, BytesView bytes) {
  sink.WriteBanner(bytes);
  sink.EndBannerLine();
};

// The one renderer: turns a character's glyph into its block of banner lines. It is a template
// over the sink so that neither way of writing pays for a call it does not need; everything a
// line is made of is built once, in the constructor, and the loop does nothing but hand pieces on.
class BannerLines {
 public:
  // `fill` is the pattern each dot is built from, repeated; none builds every character from
  // itself (as entered). `rows` is how high the font's glyphs are: each of its rows is a dot
  // across a line (BannerGeometry.h), so the letters of a taller font are wider, and the margin
  // before them narrower.
  BannerLines(int scale, std::optional<BytesView> fill, int rows = kOwnGlyphRows);

  // A glyph is GlyphBits (our font's 8x8) or a GlyphImage of any size, whose height is the rows
  // this was made for.
  template <BannerSink Sink, class Glyph>
  void WriteCharacter(Sink& sink, const Glyph& glyph, char character) {
    if (asEntered_) cellPattern_.assign(cellPattern_.size(), character);
    // Column k of the glyph becomes line k, bottom row first: the letter lies turned a quarter
    // turn clockwise, so the text runs down the page.
    const int width = glyph.Width();
    const int height = glyph.Height();
    for (int k = 1; k <= width; ++k) {
      for (int copy = 0; copy < scale_; ++copy) {
        sink.WriteBanner(margin_);
        for (int j = height; j >= 1; --j) {
          sink.WriteBanner(glyph(k, j) > 0 ? cellPattern_ : blankCell_);
        }
        sink.EndBannerLine();
      }
    }
    sink.EndBannerLine();
  }

 private:
  int scale_;
  bool asEntered_;
  Bytes margin_;
  Bytes blankCell_;
  Bytes cellPattern_;
};

}  // namespace orivane
