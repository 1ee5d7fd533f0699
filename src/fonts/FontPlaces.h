#pragma once

#include <span>
#include <string>
#include <vector>

namespace orivane {

// Where the system's bitmap fonts lie: the Linux console's (console-setup-linux) and GNU
// Unifont's (unifont). ORIVANE_CONSOLE_FONTS and ORIVANE_UNIFONT name others, for a system that
// keeps them elsewhere.
std::string ConsoleFontFolder();
std::string UnifontFile();

// The 8x8 console fonts a character outside our own font is looked for in, in this order: the
// two broad ones first (Uni2 has the euro sign and Greek, Uni1 Hebrew and Arabic), then those of
// one script each.
std::span<const char* const> FallbackFontNames();

// The file of a console font by its name ("Lat2-Terminus16"), empty when there is none.
std::string ConsoleFontPath(const std::string& name);

// The file --font names: "unifont", a console font's name, or a file's path. The problem is a
// message's words when there is no such font.
struct FontPlace {
  std::string path;
  std::string problem;
};
FontPlace FindFont(const std::string& nameOrPath);

// The fonts installed: every console font and GNU Unifont, read to count what each draws.
struct ListedFont {
  std::string name;
  std::string path;
  int height = 0;
  std::size_t characters = 0;
  std::string problem;  // why it could not be read; the counts are then 0
};
std::vector<ListedFont> InstalledFonts();

// The names --font takes of the fonts installed, without reading them.
std::vector<std::string> InstalledFontNames();

}  // namespace orivane
