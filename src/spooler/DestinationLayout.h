#pragma once

#include <optional>
#include <string>

#include "charset/GlyphText.h"
#include "spooler/PageLayout.h"
#include "spooler/SpoolerWarning.h"

namespace orivane {

// The destination a job goes to: the one named, else the one lp prints on when it is not told one
// (LPDEST, PRINTER, lpstat -d); none when that is not known. A question given up is warned of.
std::optional<std::string> DestinationLpUses(const std::optional<std::string>& named,
                                             const SpoolerWarning& warn);

// The text filter's layout for `shape` on `destination` (none: not known), asked of CUPS: its page
// (lpoptions -p NAME -l) and the options set for it (lpoptions -p NAME), which are kept. Nothing
// when CUPS cannot say what page it has. Each question has a few seconds and a megabyte for its
// answer; a question that takes longer or says more is given up with a warning, and so is the
// layout. The options set that the layout goes without are warned of, each by name.
PrintOptions LayoutForDestination(const TextShape& shape,
                                  const std::optional<std::string>& destination,
                                  const SpoolerWarning& warn);

}  // namespace orivane
