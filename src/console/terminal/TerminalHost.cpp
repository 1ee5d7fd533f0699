#include "console/terminal/TerminalHost.h"

#include <cstdio>

namespace orivane {

// Placeholder until the terminal backend lands.
int HostOnTerminal(const std::function<int(Console&)>& /*run*/) {
  std::fputs("orivane: the terminal backend is not built yet\n", stderr);
  return 1;
}

}  // namespace orivane
