#include "drawing/DefaultPaper.h"

#include <paper.h>

#include <cstdlib>

namespace orivane::drawing {

Sheet DefaultPaper() {
  constexpr Sheet kA4{595, 842};
  if (paperinit() != 0) return kA4;
  Sheet sheet = kA4;
  char* name = systempapername();
  const struct paper* found = name != nullptr ? paperinfo(name) : nullptr;
  // A name libpaper does not know (PAPERSIZE=bogus) is its own default, as paperconf -d says.
  if (found == nullptr) found = paperinfo(defaultpapername());
  if (found != nullptr) sheet = {paperpswidth(found), paperpsheight(found)};
  std::free(name);
  paperdone();
  return sheet;
}

}  // namespace orivane::drawing
