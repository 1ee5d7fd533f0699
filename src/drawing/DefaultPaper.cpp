#include "drawing/DefaultPaper.h"

#include <paper.h>

#include <cstdlib>

namespace orivane::drawing {

Sheet DefaultPaper() {
  constexpr Sheet kA4{595, 842};
  if (paperinit() != 0) return kA4;
  Sheet sheet = kA4;
  // An empty PAPERSIZE names no paper: the next place to look (PAPERCONF, /etc/papersize) says,
  // as when it is not set, where libpaper would take the empty name and fall to its own default.
  const char* size = std::getenv("PAPERSIZE");
  const bool emptySize = size != nullptr && *size == '\0';
  if (emptySize) ::unsetenv("PAPERSIZE");
  char* name = systempapername();
  if (emptySize) ::setenv("PAPERSIZE", "", 1);
  const struct paper* found = name != nullptr ? paperinfo(name) : nullptr;
  // A name libpaper does not know (PAPERSIZE=bogus) is its own default, as paperconf -d says.
  if (found == nullptr) found = paperinfo(defaultpapername());
  if (found != nullptr) sheet = {paperpswidth(found), paperpsheight(found)};
  std::free(name);
  paperdone();
  return sheet;
}

}  // namespace orivane::drawing
