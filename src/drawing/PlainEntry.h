#pragma once

#include "picture/PictureRequest.h"

namespace orivane::drawing {

// Draws `request` into `fd` (left open, from where it stands), or says why not in `outcome`.
void DrawPlain(const OrivanePictureRequest* request, int fd,
               OrivanePictureOutcome* outcome) noexcept;

// Whether `request` can be drawn, told before anything is written.
void CheckPlain(const OrivanePictureRequest* request, OrivanePictureOutcome* outcome) noexcept;

}  // namespace orivane::drawing
