/*
 * Works out the margins, in whole columns and lines, that put a banner in the middle of a
 * text-only page. ChooseGridLayout checks the user's margins with UserMargin, then has Split share
 * out what the text leaves across and down. A margin the user keeps shapes the others but is not
 * added to the layout's options, while one set aside is replaced there by a computed one.
 */
#include "spooler/TextGridLayout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace orivane {

namespace {

// The user's margin `name`, where it is one the filter can take; set aside in `layout` where not.
std::optional<long> UserMargin(const std::map<std::string, std::string>& userOptions,
                               const std::string& name, long side, TextLayout& layout) {
  const auto set = userOptions.find(name);
  if (set == userOptions.end()) return std::nullopt;
  const std::optional<long> value = WholeNumber(set->second);
  // Half at most, so two kept margins cannot add up to more than the grid.
  const long greatest = side / 2;
  if (value && *value >= 0 && *value <= greatest) return value;
  const std::string unit = name == "page-left" || name == "page-right" ? " columns" : " lines";
  layout.setAside.push_back(OutOfRange(name, set->second,
                                       value ? "is outside 0 to " + std::to_string(greatest) + unit
                                             : "is not a whole number of" + unit));
  return std::nullopt;
}

// The two margins of one direction: what `used` of `side` leaves, split evenly where neither is
// the user's.
std::array<long, 2> Split(long side, long used, std::optional<long> first,
                          std::optional<long> second) {
  // With 80 columns and 61 used, 19 are spare: 9 go left, 10 right. A user's left margin of 30
  // makes the right one 0, not -11.
  const long spare = std::max(0L, side - used);
  if (first && second) return {*first, *second};
  if (first) return {*first, std::max(0L, spare - *first)};
  if (second) return {std::max(0L, spare - *second), *second};
  return {spare / 2, spare - spare / 2};
}

}  // namespace

std::optional<long> WholeNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" and numbers too big for a long are refused; -3 is read, so UserMargin can call it out of
  // range.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

TextLayout ChooseGridLayout(TextGrid grid, const TextShape& shape,
                            const std::map<std::string, std::string>& userOptions) {
  TextLayout layout;
  if (grid.columns <= 0 || grid.lines <= 0 || shape.widestLine == 0) return layout;
  const std::optional<long> left = UserMargin(userOptions, "page-left", grid.columns, layout);
  const std::optional<long> right = UserMargin(userOptions, "page-right", grid.columns, layout);
  const std::optional<long> top = UserMargin(userOptions, "page-top", grid.lines, layout);
  const std::optional<long> bottom = UserMargin(userOptions, "page-bottom", grid.lines, layout);

  const long widest = static_cast<long>(std::min<std::uint64_t>(shape.widestLine, 1L << 30));
  const std::array<long, 2> across = Split(grid.columns, widest, left, right);
  if (!left) layout.options.emplace_back("page-left", std::to_string(across[0]));
  if (!right) layout.options.emplace_back("page-right", std::to_string(across[1]));

  long used = grid.lines;
  if (shape.letterLines > 0) {
    const long height = static_cast<long>(std::min<std::uint64_t>(shape.letterLines, 1L << 30));
    // The room the user's margins leave, or the whole page: as many whole letters as it holds.
    const long room = grid.lines - top.value_or(0) - bottom.value_or(0);
    // 66 lines hold six letters of 10 lines, 60 in all, so 3 lines go above and 3 below. A user's
    // top margin of 10 leaves room for five, and the bottom gets 6.
    used = std::max(1L, room / height) * height;
  }
  const std::array<long, 2> down = Split(grid.lines, used, top, bottom);
  if (!top) layout.options.emplace_back("page-top", std::to_string(down[0]));
  if (!bottom) layout.options.emplace_back("page-bottom", std::to_string(down[1]));
  return layout;
}

}  // namespace orivane
