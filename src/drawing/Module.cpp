// The drawing module's entry: plain C data in and out, and nothing thrown across it.
#include "drawing/PlainEntry.h"
#include "picture/PictureModule.h"

namespace orivane::drawing {

namespace {

constexpr OrivanePictureFunctions kModule{kPictureModuleVersion, DrawPlain, CheckPlain};

}  // namespace

}  // namespace orivane::drawing

extern "C" __attribute__((visibility("default"))) const OrivanePictureFunctions*
OrivanePictureModule() noexcept {
  return &orivane::drawing::kModule;
}
