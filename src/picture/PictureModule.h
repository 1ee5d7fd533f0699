#pragma once

#include "picture/DrawPicture.h"

namespace orivane {

// What the drawing module gives the program that loads it: the module is built with the program,
// from the same headers, so the request passes as it is; the version guards against a module of
// another build left on the library path.
struct PictureModule {
  int version;
  PictureOutcome (*draw)(const PictureRequest& request, int fd);
  PictureOutcome (*check)(const PictureRequest& request);
};

inline constexpr int kPictureModuleVersion = 2;

// The module's one exported symbol: a function of no arguments giving its PictureModule.
inline constexpr const char* kPictureModuleEntry = "OrivanePictureModule";
using PictureModuleEntry = const PictureModule* (*)();

// The module's file name, beside the program in the build tree, in ORIVANE_MODULE_DIR (relative
// to the program's folder) when installed.
inline constexpr const char* kPictureModuleFile = "orivane-picture.so";

}  // namespace orivane
