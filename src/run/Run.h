#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/Console.h"
#include "engine/BannerFile.h"
#include "engine/FontWindow.h"
#include "engine/GlyphBits.h"
#include "run/BannerSettings.h"
#include "run/Stages.h"
#include "text/Bytes.h"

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
  std::int16_t currentStage = stage::kStart;
  GlyphBits glyphBits;
  BannerFile bannerFile;
  bool inReport = false;  // the error report runs at most once
  // The command interpreter printing hands its command to, as COMSPEC named it when the run
  // began (empty when it was set to nothing); none when nothing names one.
  std::optional<std::string> commandInterpreter;
  // The machine's font, which SelectFont maps into the font window; tests may give their own.
  const FontBytes* fontTable = &FontTable();
  // What FontByte reads: nothing until SelectFont.
  std::optional<FontWindow> fontWindow;
};

}  // namespace orivane
