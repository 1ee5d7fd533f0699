/*
 * Builds the font listing as text, one line for each readable font, and reports the others as
 * problems along the way.
 */
#include "script/FontList.h"

#include <cstdio>

#include "errors/ProblemReport.h"
#include "fonts/FontPlaces.h"

namespace orivane {

std::string FontList() {
  std::string list;
  for (const ListedFont& font : InstalledFonts()) {
    if (!font.problem.empty()) {
      ReportProblem(font.problem);
      continue;
    }
    char line[96];
    // A long name is cut to fit the buffer; the path is appended separately, so it stays whole.
    std::snprintf(line, sizeof line, "%-28s %2d rows %6zu characters  ", font.name.c_str(),
                  font.height, font.characters);
    list += line + font.path + "\n";
  }
  if (list.empty()) {
    ReportProblem("no font is installed: the packages console-setup-linux and unifont have them");
  }
  return list;
}

}  // namespace orivane
