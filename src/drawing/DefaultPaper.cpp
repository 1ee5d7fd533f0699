#include "drawing/DefaultPaper.h"

#include <paper.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orivane::drawing {

namespace {

// The first word of the paper file (PAPERCONF, else /etc/papersize), past its comments: what
// libpaper reads when PAPERSIZE is not set.
std::string NameInPaperFile() {
  const char* file = systempapersizefile();
  if (file == nullptr) return {};
  FILE* in = std::fopen(file, "re");
  if (in == nullptr) return {};
  std::string name;
  char line[256];
  while (name.empty() && std::fgets(line, sizeof line, in) != nullptr) {
    const char* at = line + std::strspn(line, " \t\r\n");
    if (*at == '#' || *at == '\0') continue;
    name.assign(at, std::strcspn(at, " \t\r\n"));
  }
  std::fclose(in);
  return name;
}

}  // namespace

Sheet DefaultPaper() {
  constexpr Sheet kA4{595, 842};
  if (paperinit() != 0) return kA4;
  Sheet sheet = kA4;
  // PAPERSIZE set to nothing is PAPERSIZE not set, as for the shell's other variables; libpaper
  // would take the empty name for one it does not know and give its own default.
  const char* variable = std::getenv("PAPERSIZE");
  std::string name;
  if (variable != nullptr && *variable == '\0') {
    name = NameInPaperFile();
  } else if (char* chosen = systempapername(); chosen != nullptr) {
    name = chosen;
    std::free(chosen);
  }
  const struct paper* found = name.empty() ? nullptr : paperinfo(name.c_str());
  // A name libpaper does not know (PAPERSIZE=bogus) is its own default, as paperconf -d says.
  if (found == nullptr) found = paperinfo(defaultpapername());
  if (found != nullptr) sheet = {paperpswidth(found), paperpsheight(found)};
  paperdone();
  return sheet;
}

}  // namespace orivane::drawing
