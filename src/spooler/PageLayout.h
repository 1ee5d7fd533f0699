#pragma once

#include <map>
#include <optional>
#include <span>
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

// Whether the options ask for the page turned a quarter turn (landscape, in any case, unless
// no, off or false; or orientation-requested 4 or 5).
bool AsksLandscape(const std::map<std::string, std::string>& options);

// The words for each of the user's margins and pitches among `names` (none: all that the layout
// reads, cpi, lpi and the page margins) that the text filter cannot take on `page` as the user
// turns it, as ChooseTextLayout sets them aside; none for a sheet the layout cannot use.
std::vector<std::string> UnusableLayoutOptions(
    PageSize page, const std::map<std::string, std::string>& userOptions,
    std::span<const std::string_view> names = {});

// How a warning names an option of the user's that the layout goes without: "NAME=VALUE `why`",
// the value as printable ASCII and cut short where it is long.
std::string OutOfRange(std::string_view name, std::string_view value, std::string_view why);

// Job options, name and value, in the order they are to be given.
using PrintOptions = std::vector<std::pair<std::string, std::string>>;

struct TextLayout {
  PrintOptions options;               // ours, for lp
  std::vector<std::string> setAside;  // the user's options it went without, each as OutOfRange
};

// The text filter's options (cpi, lpi, page-left, page-right, page-top, page-bottom) that lay
// `shape` out on `page`: the widest line fits across, centred, and letters of one height go whole
// letters a page, as many as fit at six lines an inch, the lines spread to fill the page. An
// option the user set for the destination (`userOptions`) is kept and the rest fit around it;
// one out of its range (pitches 1 to 100, margins up to half the page) is kept but ignored, and
// set aside. Nothing is chosen for a page IsUsablePage refuses, nor any value out of range: that
// direction is left to the filter.
TextLayout ChooseTextLayout(PageSize page, const TextShape& shape,
                            const std::map<std::string, std::string>& userOptions);

}  // namespace orivane
