#include "spooler/PageLayout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "paper/PaperSizes.h"
#include "text/LetterCase.h"

namespace orivane {

namespace {

// The text filter's own defaults: ten characters and six lines to the inch, a quarter inch at
// the sides and half an inch at the top and bottom. The margins keep clear of what a printer
// cannot reach; the pitches are the size the text is meant to be read at.
constexpr double kFilterCpi = 10;
constexpr double kFilterLpi = 6;
constexpr double kSideMargin = 18;
constexpr double kEndMargin = 36;
constexpr double kPointsPerInch = 72;

// What the layout works with: pitches of 1 to 100 to the inch, sheets of 1 to 1000 inches a side.
constexpr double kLeastPitch = 1;
constexpr double kGreatestPitch = 100;
constexpr double kLeastSide = 1 * kPointsPerInch;
constexpr double kGreatestSide = 1000 * kPointsPerInch;

// The filter rounds its count of lines and columns down from the room it is given; half a line
// or column to spare keeps that count whole when the values are rounded to hundredths.
constexpr double kSpare = 0.5;

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "210x297mm", "8.5x11in", "612x792" (points when `unitRequired` is false).
std::optional<PageSize> ParseDimensions(std::string_view text, bool unitRequired) {
  double scale = unitRequired ? 0 : 1;
  for (const auto& [unit, points] : kLengthUnits) {
    if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit) {
      scale = points;
      text.remove_suffix(unit.size());
      break;
    }
  }
  const std::size_t cross = text.find('x');
  if (scale == 0 || cross == std::string_view::npos) return std::nullopt;
  const std::optional<double> width = ParseNumber(text.substr(0, cross));
  const std::optional<double> length = ParseNumber(text.substr(cross + 1));
  if (!width || !length) return std::nullopt;
  return PageSize{*width * scale, *length * scale};
}

double RoundDownToHundredth(double value) { return std::floor(value * 100) / 100; }
double RoundUpToHundredth(double value) { return std::ceil(value * 100) / 100; }
double RoundToHundredth(double value) { return std::round(value * 100) / 100; }

// Up to two decimals, without trailing zeros, whatever the locale: the filter reads it with a C
// locale's atof.
std::string Number(double value) {
  if (value == 0) value = 0;  // no "-0"
  char text[32];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  if (error != std::errc()) return "0";
  std::string number(text, end);
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number;
}

struct Range {
  double least;
  double greatest;
  std::string_view unit;

  bool Holds(double value) const { return value >= least && value <= greatest; }  // not NaN
};

// What the layout computes with, each option in its range on the page as it is turned: the
// pitches from 1 to 100 to the inch, the margins from none to half the page.
constexpr std::array<std::string_view, 6> kLayoutOptions{"cpi",        "lpi",      "page-left",
                                                         "page-right", "page-top", "page-bottom"};

Range RangeOf(std::string_view name, PageSize page) {
  if (name == "page-left" || name == "page-right") return {0, page.width / 2, " points"};
  if (name == "page-top" || name == "page-bottom") return {0, page.length / 2, " points"};
  return {kLeastPitch, kGreatestPitch, ""};
}

// The user's layout options the layout can compute with, by name.
using Numbers = std::map<std::string, double, std::less<>>;

std::optional<double> UserNumber(const Numbers& user, std::string_view name) {
  const auto found = user.find(name);
  if (found == user.end()) return std::nullopt;
  return found->second;
}

// Options chosen, with their values, before they are written out.
using Chosen = std::vector<std::pair<std::string, double>>;

Chosen LayOutAcross(double width, std::uint64_t widestLine, const Numbers& user) {
  const std::optional<double> userCpi = UserNumber(user, "cpi");
  const std::optional<double> userLeft = UserNumber(user, "page-left");
  const std::optional<double> userRight = UserNumber(user, "page-right");
  const double left = userLeft.value_or(kSideMargin);
  const double right = userRight.value_or(kSideMargin);
  const double columns = static_cast<double>(widestLine) + kSpare;

  Chosen chosen;
  double cpi = userCpi.value_or(kFilterCpi);
  const double room = width - left - right;
  if (!userCpi) {
    if (room > 0 && columns * kPointsPerInch / cpi > room) {
      // Narrower, so the line fits; past the narrowest a line wraps whatever is chosen.
      cpi = std::min(kGreatestPitch, RoundUpToHundredth(columns * kPointsPerInch / room));
    }
    chosen.emplace_back("cpi", cpi);
  }
  if (userLeft && userRight) return chosen;
  double leftChosen = left;
  double rightChosen = right;
  if (!userLeft && !userRight) {
    const double side = RoundDownToHundredth((width - columns * kPointsPerInch / cpi) / 2);
    if (side >= kSideMargin) leftChosen = rightChosen = side;
  }
  if (!userLeft) chosen.emplace_back("page-left", leftChosen);
  if (!userRight) chosen.emplace_back("page-right", rightChosen);
  return chosen;
}

Chosen LayOutDown(double length, std::uint64_t letterLines, const Numbers& user) {
  const std::optional<double> userLpi = UserNumber(user, "lpi");
  const std::optional<double> userTop = UserNumber(user, "page-top");
  const std::optional<double> userBottom = UserNumber(user, "page-bottom");
  const double top = userTop.value_or(kEndMargin);
  const double bottom = userBottom.value_or(kEndMargin);
  const double room = length - top - bottom;
  const double height = static_cast<double>(letterLines);
  Chosen chosen;
  if (room <= 0) return chosen;

  if (!userLpi) {
    // As many letters as fit at the usual pitch (at least one), then the pitch that makes them
    // fill the room.
    const double letters =
        std::max(1.0, std::floor(std::floor(room * kFilterLpi / kPointsPerInch) / height));
    const double lpi = RoundToHundredth((letters * height + kSpare) * kPointsPerInch / room);
    chosen.emplace_back("lpi", lpi);
    if (!userTop) chosen.emplace_back("page-top", top);
    if (!userBottom) chosen.emplace_back("page-bottom", bottom);
    return chosen;
  }

  // The pitch is the user's: the margins take up what whole letters leave.
  const double lpi = *userLpi;
  if (userTop && userBottom) return chosen;
  const double letters = std::floor(std::floor(room * lpi / kPointsPerInch) / height);
  if (letters < 1) return chosen;
  const double used = (letters * height + kSpare) * kPointsPerInch / lpi;
  const double spare = length - used;
  double topChosen = top;
  double bottomChosen = bottom;
  if (!userTop && !userBottom) {
    topChosen = bottomChosen = RoundDownToHundredth(spare / 2);
  } else if (!userTop) {
    topChosen = RoundDownToHundredth(spare - bottom);
  } else {
    bottomChosen = RoundDownToHundredth(spare - top);
  }
  if (!userTop) chosen.emplace_back("page-top", topChosen);
  if (!userBottom) chosen.emplace_back("page-bottom", bottomChosen);
  return chosen;
}

// A value as a warning shows it: what is not printable ASCII as ?, and no more than a line's worth.
std::string Shown(std::string_view value) {
  constexpr std::size_t kLongest = 40;
  std::string shown;
  for (const char c : value.substr(0, kLongest)) shown += c >= ' ' && c <= '~' ? c : '?';
  if (value.size() > kLongest) shown += "...";
  return shown;
}

}  // namespace

bool AsksLandscape(const std::map<std::string, std::string>& options) {
  const auto landscape = options.find("landscape");
  if (landscape != options.end()) {
    const std::string value = AsciiLower(landscape->second);
    return value != "no" && value != "off" && value != "false";
  }
  const auto orientation = options.find("orientation-requested");
  return orientation != options.end() && (orientation->second == "4" || orientation->second == "5");
}

bool IsUsablePage(PageSize page) {
  const Range side{kLeastSide, kGreatestSide, ""};
  return side.Holds(page.width) && side.Holds(page.length);
}

std::string OutOfRange(std::string_view name, std::string_view value, std::string_view why) {
  return std::string(name) + "=" + Shown(value) + " " + std::string(why);
}

std::optional<PageSize> PageSizeFromName(std::string_view name) {
  std::string lower = AsciiLower(name);
  if (lower.rfind("custom.", 0) == 0) return ParseDimensions(lower.substr(7), false);
  // A self-describing name ends with its dimensions: iso_a4_210x297mm.
  const std::size_t underscore = lower.rfind('_');
  if (underscore != std::string::npos) return ParseDimensions(lower.substr(underscore + 1), true);
  const std::size_t dot = lower.find('.');
  if (dot != std::string::npos) lower.resize(dot);
  const std::optional<NamedPaper> named = PaperNamed(lower);
  if (!named) return std::nullopt;
  return PageSize{named->width, named->length};
}

namespace {

// The user's margins and pitches among `names` on `page`, turned as they ask: those in range into
// `usable`, the words for the rest into `setAside`.
void SortUserLayout(PageSize page, const std::map<std::string, std::string>& userOptions,
                    std::span<const std::string_view> names, Numbers& usable,
                    std::vector<std::string>& setAside) {
  // The filter's margins and pitches go with the page as it is turned.
  if (AsksLandscape(userOptions)) std::swap(page.width, page.length);
  for (const std::string_view name : names) {
    const auto set = userOptions.find(std::string(name));
    if (set == userOptions.end()) continue;
    const Range range = RangeOf(name, page);
    const std::optional<double> value = ParseNumber(set->second);
    if (value && range.Holds(*value)) {
      usable.emplace(name, *value);
    } else {
      setAside.push_back(OutOfRange(name, set->second,
                                    value ? "is outside " + Number(range.least) + " to " +
                                                Number(range.greatest) + std::string(range.unit)
                                          : std::string("is not a number")));
    }
  }
}

}  // namespace

std::vector<std::string> UnusableLayoutOptions(
    PageSize page, const std::map<std::string, std::string>& userOptions,
    std::span<const std::string_view> names) {
  std::vector<std::string> setAside;
  if (!IsUsablePage(page)) return setAside;
  Numbers usable;
  SortUserLayout(page, userOptions, names.empty() ? kLayoutOptions : names, usable, setAside);
  return setAside;
}

TextLayout ChooseTextLayout(PageSize page, const TextShape& shape,
                            const std::map<std::string, std::string>& userOptions) {
  TextLayout layout;
  if (!IsUsablePage(page) || shape.widestLine == 0) return layout;
  Numbers usable;
  SortUserLayout(page, userOptions, kLayoutOptions, usable, layout.setAside);
  if (AsksLandscape(userOptions)) std::swap(page.width, page.length);
  // Each direction is laid out whole or not at all: a value out of its range is never given.
  for (const Chosen& chosen :
       {LayOutAcross(page.width, shape.widestLine, usable),
        shape.letterLines > 0 ? LayOutDown(page.length, shape.letterLines, usable) : Chosen{}}) {
    bool inRange = true;
    for (const auto& [name, value] : chosen) inRange = inRange && RangeOf(name, page).Holds(value);
    if (!inRange) continue;
    // What the user set stays theirs, in its range or not.
    for (const auto& [name, value] : chosen) {
      if (!userOptions.contains(name)) layout.options.emplace_back(name, Number(value));
    }
  }
  return layout;
}

}  // namespace orivane
