#pragma once

#include <cstdint>

#include "console/KeyCodes.h"
#include "text/Bytes.h"

namespace orivane {

// The run's settings, filled phase by phase.
struct BannerSettings {
  Bytes fillKey;           // the accepted key as delivered; the one byte 13 means as entered
  std::int16_t scale = 0;  // 1, 2 or 3
  Bytes fileName;          // the typed name followed by ".BAN"
  Bytes printCommand;      // "PRINT " followed by fileName
};

// ENTER as the fill key: every large letter is built from its own character. The key is then
// always the one byte 13, so the first byte alone tells.
inline bool IsAsEntered(const BannerSettings& settings) {
  return !settings.fillKey.empty() && settings.fillKey.front() == kEnterKey;
}

}  // namespace orivane
