#pragma once

#include <cstdint>
#include <vector>

#include "picture/DrawPicture.h"
#include "picture/PictureRequest.h"

namespace orivane {

// A request as the drawing module takes it: views of `request`'s own storage, which must outlive
// it.
struct PlainRequest {
  std::vector<OrivaneLetter> letters;
  // The glyphs by byte, where the request gives some, and their rows of bits.
  std::vector<OrivaneGlyph> glyphs;
  std::vector<std::vector<std::uint8_t>> glyphBits;
  OrivanePictureRequest request{};
};

PlainRequest Plain(const PictureRequest& request);

}  // namespace orivane
