#pragma once

#include <optional>
#include <string>

#include "spooler/PageLayout.h"
#include "spooler/PrintText.h"

namespace orivane {

// The text filter's layout for `shape` on `destination`, or where none is named on the one lp
// prints on when it is not told one (lpstat -d), asked of CUPS: its page (lpoptions -p NAME -l)
// and the options set for it (lpoptions -p NAME), which are kept. Nothing when CUPS cannot say
// what page it has.
PrintOptions LayoutForDestination(const TextShape& shape,
                                  const std::optional<std::string>& destination);

}  // namespace orivane
