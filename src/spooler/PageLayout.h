#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "spooler/PrintText.h"

namespace orivane {

// A sheet in points (1/72 inch), as it is fed: width across, length down.
struct PageSize {
  double width = 0;
  double length = 0;
};

// The size a media or PageSize name stands for: the common sheet names (A4, Letter, ...), the
// self-describing names (iso_a4_210x297mm, na_letter_8.5x11in) and Custom.WxH (points, or with
// a unit: in, cm, mm). Names are matched in any case; a suffix such as ".Fullbleed" is ignored.
std::optional<PageSize> PageSizeFromName(std::string_view name);

// Job options, name and value, in the order they are to be given.
using PrintOptions = std::vector<std::pair<std::string, std::string>>;

// Options for the spooler's text filter (cpi, lpi, page-left, page-right, page-top, page-bottom)
// that lay `shape` out on `page`: its widest line fits across, centred, and when it is letters
// of one height every page holds whole letters, as many as fit at the filter's usual six lines
// to the inch, the lines then spread to fill the page. Whatever `userOptions` (the options set
// for the destination) already holds is theirs: it is not given again, and what is chosen
// around it takes it into account.
PrintOptions ChooseTextLayout(PageSize page, const TextShape& shape,
                              const std::map<std::string, std::string>& userOptions);

}  // namespace orivane
