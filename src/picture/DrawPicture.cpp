#include "picture/DrawPicture.h"

namespace orivane {

// Stands in until the drawing module is built.
PictureOutcome DrawPicture(const PictureRequest&, int) {
  return {false, "pictures are not built in this version"};
}

}  // namespace orivane
