#include "spooler/PageLayout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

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

// The filter rounds its count of lines and columns down from the room it is given; half a line
// or column to spare keeps that count whole when the values are rounded to hundredths.
constexpr double kSpare = 0.5;

struct NamedSize {
  std::string_view name;
  PageSize size;
};

constexpr std::array<NamedSize, 12> kNamedSizes{{
    {"letter", {612, 792}},
    {"legal", {612, 1008}},
    {"executive", {522, 756}},
    {"tabloid", {792, 1224}},
    {"ledger", {1224, 792}},
    {"a3", {842, 1191}},
    {"a4", {595, 842}},
    {"a5", {420, 595}},
    {"a6", {297, 420}},
    {"b4", {729, 1032}},
    {"b5", {516, 729}},
    {"11x17", {792, 1224}},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "210x297mm", "8.5x11in", "612x792" (points when `unitRequired` is false).
std::optional<PageSize> ParseDimensions(std::string_view text, bool unitRequired) {
  double scale = unitRequired ? 0 : 1;
  for (const auto& [unit, points] : std::array<std::pair<std::string_view, double>, 4>{
           {{"mm", 72 / 25.4}, {"cm", 72 / 2.54}, {"in", 72}, {"pt", 1}}}) {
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
  if (!width || !length || *width <= 0 || *length <= 0) return std::nullopt;
  return PageSize{*width * scale, *length * scale};
}

std::optional<double> UserNumber(const std::map<std::string, std::string>& options,
                                 const std::string& name) {
  const auto found = options.find(name);
  if (found == options.end()) return std::nullopt;
  return ParseNumber(found->second);
}

bool IsSet(const std::map<std::string, std::string>& options, const std::string& name) {
  return options.find(name) != options.end();
}

bool Landscape(const std::map<std::string, std::string>& options) {
  const auto landscape = options.find("landscape");
  if (landscape != options.end()) {
    const std::string value = Lower(landscape->second);
    return value != "no" && value != "off" && value != "false";
  }
  const auto orientation = options.find("orientation-requested");
  return orientation != options.end() && (orientation->second == "4" || orientation->second == "5");
}

double RoundDownToHundredth(double value) { return std::floor(value * 100) / 100; }
double RoundUpToHundredth(double value) { return std::ceil(value * 100) / 100; }
double RoundToHundredth(double value) { return std::round(value * 100) / 100; }

// Up to two decimals, without trailing zeros, whatever the locale: the filter reads it with a C
// locale's atof.
std::string Number(double value) {
  char text[32];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  if (error != std::errc()) return "0";
  std::string number(text, end);
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number;
}

void LayOutAcross(double width, int widestLine, const std::map<std::string, std::string>& user,
                  PrintOptions& out) {
  const std::optional<double> userCpi = UserNumber(user, "cpi");
  const bool leftSet = IsSet(user, "page-left");
  const bool rightSet = IsSet(user, "page-right");
  const double left = UserNumber(user, "page-left").value_or(kSideMargin);
  const double right = UserNumber(user, "page-right").value_or(kSideMargin);
  const double columns = widestLine + kSpare;

  double cpi = userCpi.value_or(kFilterCpi);
  const double room = width - left - right;
  if (!userCpi && room > 0 && columns * kPointsPerInch / cpi > room) {
    cpi = RoundUpToHundredth(columns * kPointsPerInch / room);  // narrower, so the line fits
  }
  if (!userCpi) out.emplace_back("cpi", Number(cpi));
  if (leftSet && rightSet) return;
  double leftChosen = left;
  double rightChosen = right;
  if (!leftSet && !rightSet) {
    const double side = RoundDownToHundredth((width - columns * kPointsPerInch / cpi) / 2);
    if (side >= kSideMargin) leftChosen = rightChosen = side;
  }
  if (!leftSet) out.emplace_back("page-left", Number(leftChosen));
  if (!rightSet) out.emplace_back("page-right", Number(rightChosen));
}

void LayOutDown(double length, int letterLines, const std::map<std::string, std::string>& user,
                PrintOptions& out) {
  const std::optional<double> userLpi = UserNumber(user, "lpi");
  const bool topSet = IsSet(user, "page-top");
  const bool bottomSet = IsSet(user, "page-bottom");
  const double top = UserNumber(user, "page-top").value_or(kEndMargin);
  const double bottom = UserNumber(user, "page-bottom").value_or(kEndMargin);
  const double room = length - top - bottom;
  if (room <= 0) return;

  if (!userLpi) {
    // As many letters as fit at the usual pitch (at least one), then the pitch that makes them
    // fill the room.
    const int letters =
        std::max(1, static_cast<int>(room * kFilterLpi / kPointsPerInch) / letterLines);
    const double lpi = RoundToHundredth((letters * letterLines + kSpare) * kPointsPerInch / room);
    out.emplace_back("lpi", Number(lpi));
    if (!topSet) out.emplace_back("page-top", Number(top));
    if (!bottomSet) out.emplace_back("page-bottom", Number(bottom));
    return;
  }

  // The pitch is the user's: the margins take up what whole letters leave.
  if (topSet && bottomSet) return;
  const int letters = static_cast<int>(room * *userLpi / kPointsPerInch) / letterLines;
  if (letters < 1) return;
  const double used = (letters * letterLines + kSpare) * kPointsPerInch / *userLpi;
  const double spare = length - used;
  double topChosen = top;
  double bottomChosen = bottom;
  if (!topSet && !bottomSet) {
    topChosen = bottomChosen = RoundDownToHundredth(spare / 2);
  } else if (!topSet) {
    topChosen = RoundDownToHundredth(spare - bottom);
  } else {
    bottomChosen = RoundDownToHundredth(spare - top);
  }
  if (topChosen < 0 || bottomChosen < 0) return;
  if (!topSet) out.emplace_back("page-top", Number(topChosen));
  if (!bottomSet) out.emplace_back("page-bottom", Number(bottomChosen));
}

}  // namespace

std::optional<PageSize> PageSizeFromName(std::string_view name) {
  std::string lower = Lower(name);
  if (lower.rfind("custom.", 0) == 0) return ParseDimensions(lower.substr(7), false);
  // A self-describing name ends with its dimensions: iso_a4_210x297mm.
  const std::size_t underscore = lower.rfind('_');
  if (underscore != std::string::npos) return ParseDimensions(lower.substr(underscore + 1), true);
  const std::size_t dot = lower.find('.');
  if (dot != std::string::npos) lower.resize(dot);
  for (const NamedSize& named : kNamedSizes) {
    if (named.name == lower) return named.size;
  }
  return std::nullopt;
}

PrintOptions ChooseTextLayout(PageSize page, const TextShape& shape,
                              const std::map<std::string, std::string>& userOptions) {
  PrintOptions out;
  if (page.width <= 0 || page.length <= 0 || shape.widestLine <= 0) return out;
  // The filter's margins and pitches go with the page as it is turned.
  if (Landscape(userOptions)) std::swap(page.width, page.length);
  LayOutAcross(page.width, shape.widestLine, userOptions, out);
  if (shape.letterLines > 0) LayOutDown(page.length, shape.letterLines, userOptions, out);
  return out;
}

}  // namespace orivane
