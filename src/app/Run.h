#pragma once

#include <cstdint>

#include "app/BannerSettings.h"
#include "banner/BannerFile.h"
#include "banner/FontWindow.h"
#include "banner/GlyphBits.h"
#include "console/Bytes.h"
#include "console/Console.h"

namespace orivane {

// Everything one run holds. The phases are plain functions over it, called in order.
struct Run {
  explicit Run(Console& runConsole) : console(runConsole) {
    console.SetFileCloser([this] { bannerFile.CloseBannerFile(); });
  }
  ~Run() { console.SetFileCloser(nullptr); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Console& console;
  BannerSettings settings;
  Bytes bannerText;
  std::int16_t currentStage = 0;
  GlyphBits glyphBits;
  BannerFile bannerFile;
  std::uint16_t fontSegment = 0;  // set by SelectFont
  bool inReport = false;          // the error report runs at most once
  // What LoadGlyph reads; tests may show a table of their own.
  FontWindow fontWindow{FontTable()};
};

}  // namespace orivane
