#pragma once

#include <vector>

#include "picture/DrawPicture.h"
#include "picture/PictureRequest.h"

namespace orivane {

// A request as the drawing module takes it: views of `request`'s own storage, which must outlive
// it.
struct PlainRequest {
  std::vector<OrivaneLetter> letters;
  OrivanePictureRequest request{};
};

PlainRequest Plain(const PictureRequest& request);

}  // namespace orivane
