#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charset/GlyphText.h"

namespace orivane {

// A sheet in points (1/72 inch), as it is fed: width across, length down.
struct PageSize {
  double width = 0;
  double length = 0;
};

// The size a media or PageSize name stands for: the common sheet names (A4, Letter, ...), the
// self-describing names (iso_a4_210x297mm, na_letter_8.5x11in) and Custom.WxH (points, or with
// a unit: in, cm, mm). Names are matched in any case; a suffix such as ".Fullbleed" is ignored.
// The size is as the name says, whatever it is: IsUsablePage tells whether it is a sheet.
std::optional<PageSize> PageSizeFromName(std::string_view name);

// Whether the layout works with this sheet: 1 to 1000 inches a side.
bool IsUsablePage(PageSize page);

// How a warning names an option of the user's that the layout goes without: "NAME=VALUE `why`",
// the value as printable ASCII and cut short where it is long.
std::string OutOfRange(std::string_view name, std::string_view value, std::string_view why);

// Job options, name and value, in the order they are to be given.
using PrintOptions = std::vector<std::pair<std::string, std::string>>;

struct TextLayout {
  PrintOptions options;               // ours, for lp
  std::vector<std::string> setAside;  // the user's options it went without, each as OutOfRange
};

// Options for the spooler's text filter (cpi, lpi, page-left, page-right, page-top, page-bottom)
// that lay `shape` out on `page`: its widest line fits across, centred, and when it is letters
// of one height every page holds whole letters, as many as fit at the filter's usual six lines
// to the inch, the lines then spread to fill the page. Whatever `userOptions` (the options set
// for the destination) already holds is theirs: it is not given again, and what is chosen
// around it takes it into account. A user's option that is not a number in its range (pitches
// 1 to 100, margins from none to half the page) stays theirs too, but what is chosen goes as if
// it were not there, and it is set aside. Nothing is chosen for a page IsUsablePage refuses, and
// no value out of its range is ever chosen: a direction that would need one is left to the
// filter.
TextLayout ChooseTextLayout(PageSize page, const TextShape& shape,
                            const std::map<std::string, std::string>& userOptions);

}  // namespace orivane
