#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "charset/GlyphText.h"
#include "spooler/PageLayout.h"

namespace orivane {

// A page as a text-only printer's filter counts it: characters across, lines down. Its margins
// are counted in the same units, never in points.
struct TextGrid {
  long columns = 0;
  long lines = 0;
};

// The whole number `text` is, all of it; none where it is anything else.
std::optional<long> WholeNumber(std::string_view text);

// The filter's margins (page-left, page-right, page-top, page-bottom, whole columns and lines)
// that centre `shape` on `grid`, each page holding whole letters, as many as fit. A margin the
// user set (`userOptions`) that is a whole number from none to half the grid stays theirs and
// the rest is laid out around it; one that is not is set aside, and the job goes without it. A
// banner wider than the grid, or a letter taller than a page, is laid out from the edge, as near
// as it can be.
TextLayout ChooseGridLayout(TextGrid grid, const TextShape& shape,
                            const std::map<std::string, std::string>& userOptions);

}  // namespace orivane
