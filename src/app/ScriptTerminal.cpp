/*
 * Asks isatty first, since TERM stays set even when output goes to a file.
 */
#include "app/ScriptTerminal.h"

#include <unistd.h>

#include <cstdlib>

#include "terminal/Terminfo.h"

namespace orivane {

LineDrawing StandardOutputLineDrawing() {
  if (::isatty(STDOUT_FILENO) == 0) return {};
  return ReadLineDrawing(std::getenv("TERM"), STDOUT_FILENO);
}

}  // namespace orivane
