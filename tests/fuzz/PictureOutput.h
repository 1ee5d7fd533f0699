#pragma once
// What the picture fuzz targets share: a request drawn into an unnamed file in memory, and the
// checks every drawn picture has to pass whatever it was drawn from.
#include <optional>
#include <string>

#include "picture/DrawPicture.h"
#include "picture/PictureRequest.h"

namespace orivane::fuzz {

struct DrawnPicture {
  OrivanePictureOutcome outcome{};
  std::string bytes;
};

// `request` drawn by the drawing itself (as the module draws it) into a memfd.
DrawnPicture DrawIntoMemory(const PictureRequest& request);

// What is wrong with a drawn picture of `format`: its outcome (drawn, or refused with words;
// never a write's failure or a problem of its own), its start and end, and for a PDF that every
// object the cross-reference table names begins where it says and the file's trailer points at
// that table.
std::optional<std::string> CheckDrawn(const DrawnPicture& drawn, PictureFormat format);

}  // namespace orivane::fuzz
