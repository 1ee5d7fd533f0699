// The page layouts' fuzz case. An input is text: a first line of four numbers, the text's widest
// line and letter height and a sheet's width and length in points (any that do not read as
// numbers are those of twenty letters at scale 3 on A4), then the destination's options, a
// NAME=VALUE a line (a line without = is passed over). The layout in points is chosen on the
// sheet, and the one in columns and lines on that sheet at ten characters and six lines to the
// inch; each has to keep its promises, whatever the options hold.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "spooler/PageLayout.h"
#include "spooler/TextGridLayout.h"

namespace orivane {

namespace {

template <typename Number>
Number Read(std::string_view word, Number otherwise) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() ? value : otherwise;
}

// The first blank-separated word of `line` and the rest after it.
std::string_view NextWord(std::string_view& line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  line.remove_prefix(start);
  const std::size_t end = std::min(line.find(' '), line.size());
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

constexpr std::string_view kLayoutOptions[] = {"cpi",        "lpi",      "page-left",
                                               "page-right", "page-top", "page-bottom"};

std::optional<std::string> CheckLayout(PageSize page, const TextShape& shape,
                                       const std::map<std::string, std::string>& user) {
  const TextLayout layout = ChooseTextLayout(page, shape, user);
  if (!IsUsablePage(page) && !layout.options.empty()) return "a layout for a sheet that is none";
  // The sheet may be turned, so a margin is held to half its longer side.
  const double halfSide = std::max(page.width, page.length) / 2;
  std::set<std::string> given;
  for (const auto& [name, value] : layout.options) {
    if (std::find(std::begin(kLayoutOptions), std::end(kLayoutOptions), name) ==
        std::end(kLayoutOptions)) {
      return "an option the layout does not choose: " + name;
    }
    if (user.contains(name)) return "the user's " + name + " given again";
    if (!given.insert(name).second) return name + " given twice";
    const double number = Read<double>(value, NAN);
    const bool pitch = name == "cpi" || name == "lpi";
    if (!std::isfinite(number) || number < (pitch ? 1 : 0) || number > (pitch ? 100 : halfSide)) {
      return name + "=" + value + " out of its range";
    }
  }
  for (const std::string& note : layout.setAside) {
    const std::string name = note.substr(0, note.find('='));
    if (!user.contains(name)) return "a note on an option the user did not set: " + note;
  }
  return std::nullopt;
}

// The layout in columns and lines: whole margins, none over the grid, none of the user's it keeps
// given again, and a note only of what the user set.
std::optional<std::string> CheckGrid(TextGrid grid, const TextShape& shape,
                                     const std::map<std::string, std::string>& user) {
  const TextLayout layout = ChooseGridLayout(grid, shape, user);
  std::set<std::string> setAside;
  for (const std::string& note : layout.setAside) setAside.insert(note.substr(0, note.find('=')));
  std::set<std::string> given;
  for (const auto& [name, value] : layout.options) {
    // A user's margin the filter cannot take is left out of the job, and ours stands for it.
    if (user.contains(name) && !setAside.contains(name))
      return "the user's " + name + " given again";
    if (!given.insert(name).second) return name + " given twice";
    const long number = Read<long>(value, -1);
    const long side = name == "page-left" || name == "page-right" ? grid.columns : grid.lines;
    if (number < 0 || number > side) return name + "=" + value + " out of the grid";
  }
  for (const std::string& note : layout.setAside) {
    if (!user.contains(note.substr(0, note.find('='))))
      return "a note on an option not set: " + note;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  std::string_view first = input.substr(0, lineEnd);
  TextShape shape{72, 25};
  shape.widestLine = Read<std::uint64_t>(NextWord(first), shape.widestLine);
  shape.letterLines = Read<std::uint64_t>(NextWord(first), shape.letterLines);
  PageSize sheet{595, 842};
  sheet.width = Read<double>(NextWord(first), sheet.width);
  sheet.length = Read<double>(NextWord(first), sheet.length);

  std::string_view rest =
      lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
  std::map<std::string, std::string> user;
  while (!rest.empty()) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      user[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
  }
  if (auto failure = CheckLayout(sheet, shape, user)) return failure;
  if (!std::isfinite(sheet.width) || !std::isfinite(sheet.length) || !IsUsablePage(sheet)) {
    return std::nullopt;
  }
  return CheckGrid(
      TextGrid{static_cast<long>(sheet.width / 7.2), static_cast<long>(sheet.length / 12)}, shape,
      user);
}

}  // namespace orivane
