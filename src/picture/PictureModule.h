#pragma once

#include <cstdint>
#include <string_view>

#include "picture/PictureRequest.h"
#include "version/Version.h"

namespace orivane {

// The module's version: the program's own version and the sizes of what crosses the entry, so a
// module of another build, or one whose structures differ, is refused at load rather than
// misread.
constexpr std::uint64_t PictureModuleVersion() {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
  for (const char c : kVersion) mix(static_cast<unsigned char>(c));
  mix(sizeof(OrivaneGlyph));
  mix(sizeof(OrivaneLetter));
  mix(sizeof(OrivanePictureRequest));
  mix(sizeof(OrivanePictureOutcome));
  mix(sizeof(OrivanePictureFunctions));
  return hash;
}

inline constexpr std::uint64_t kPictureModuleVersion = PictureModuleVersion();

// The module's one exported symbol: a C function of no arguments giving its
// OrivanePictureFunctions.
inline constexpr const char* kPictureModuleEntry = "OrivanePictureModule";
using PictureModuleEntry = const OrivanePictureFunctions* (*)();

// The module's file name, beside the program in the build tree, in ORIVANE_MODULE_DIR (relative
// to the program's folder) when installed.
inline constexpr const char* kPictureModuleFile = "orivane-picture.so";

}  // namespace orivane
