#pragma once

#include <map>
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

// What CUPS says of a destination: the options set for it (lpoptions -p NAME) and its driver's
// options (lpoptions -p NAME -l). Each question has a few seconds and a megabyte for its answer; a
// question that takes longer or says more is given up with a warning that the text filter's own
// layout is used. The driver is not asked about when the options are not known.
struct DestinationFacts {
  std::optional<std::string> name;                          // none: no destination known
  std::optional<std::map<std::string, std::string>> options;  // none: not known
  std::optional<std::string> driver;                        // none: not known
  bool givenUp = false;                                     // a question was given up
};

DestinationFacts AskAboutDestination(const std::optional<std::string>& destination,
                                     const SpoolerWarning& warn);

// The text filter's layout for `shape` on the destination `facts` tell of: for its page, keeping
// the options set for it. Nothing when CUPS could not say what page it has or a question was
// given up. The options set that the layout goes without are warned of, each by name.
PrintOptions TextLayoutFor(const TextShape& shape, const DestinationFacts& facts,
                           const SpoolerWarning& warn);

// The same, asked of CUPS for `destination` (none: not known).
PrintOptions LayoutForDestination(const TextShape& shape,
                                  const std::optional<std::string>& destination,
                                  const SpoolerWarning& warn);

// The sheet a picture for the destination is laid out on: the page the text's layout would have,
// or none when CUPS could not say. The options set that it goes without are warned of.
std::optional<PageSize> PicturePage(const DestinationFacts& facts, const SpoolerWarning& warn);

}  // namespace orivane
