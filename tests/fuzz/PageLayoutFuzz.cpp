// The page layout's fuzz case. An input is text: a first line of four numbers, the text's widest
// line and letter height and a sheet's width and length in points (any that do not read as
// numbers are those of twenty letters at scale 3 on A4), then what `lpoptions -p` would say, up
// to a line "--", then what `lpoptions -p -l` would say. The destination's page is found from the
// options and the listing, as for a job, and the layout is chosen on it and on the sheet of the
// first line; each layout has to keep the layout's promises, whatever the options hold.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "spooler/DestinationOptions.h"
#include "spooler/PageLayout.h"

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

  const std::string_view rest =
      lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
  const std::size_t split = rest.find("\n--\n");
  const std::string_view listing = rest.substr(0, split);
  const std::string_view driver =
      split == std::string_view::npos ? std::string_view() : rest.substr(split + 4);

  const std::map<std::string, std::string> user = ParseOptionList(listing);
  std::vector<std::string> setAside;
  const std::optional<PageSize> page = DestinationPageSize(user, driver, setAside);
  if (page && !IsUsablePage(*page)) return "the destination's page is no sheet";
  for (const std::string& note : setAside) {
    if (!note.starts_with("media=") && !note.starts_with("PageSize=") &&
        !note.starts_with("the driver's PageSize=")) {
      return "a note on a page that names no page option: " + note;
    }
  }
  if (page) {
    if (auto failure = CheckLayout(*page, shape, user)) return failure;
  }
  return CheckLayout(sheet, shape, user);
}

}  // namespace orivane
