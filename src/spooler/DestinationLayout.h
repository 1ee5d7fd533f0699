#pragma once

#include "spooler/PageLayout.h"
#include "spooler/PrintText.h"

namespace orivane {

// The text filter's layout for `shape` on the destination lp prints on when it is not told one,
// asked of CUPS: its page (lpstat -d, lpoptions -p NAME -l) and the options set for it
// (lpoptions -p NAME), which are kept. Nothing when CUPS cannot say what page it has.
PrintOptions LayoutForDefaultDestination(const TextShape& shape);

}  // namespace orivane
