/*
 * Hands out one fixed list of help lines, built on the first call and kept, so callers may hold
 * the reference.
 */
#include "spooler/PrintingNeeds.h"

namespace orivane {

const std::vector<std::string>& PrintingNeeds() {
  static const std::vector<std::string> lines{
      "printing needs a running CUPS scheduler (lpstat -r) and a destination",
      "the default one (lpstat -d; lpoptions -d NAME sets it) or LPDEST=NAME",
      "lpstat -p lists printers; lpoptions -p NAME -o lpi=8 sets an option",
  };
  return lines;
}

}  // namespace orivane
