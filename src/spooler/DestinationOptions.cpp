/*
 * Reads what the CUPS commands print about a destination and draws from it the default's name, the
 * page and whether a PDF goes through a driver. The option list is parsed into a map, while the
 * driver's listing stays text and is searched when a choice is needed. For the page, what is set
 * for the destination comes before the driver's marked choice. Nothing is kept between calls.
 */
#include "spooler/DestinationOptions.h"

namespace orivane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<std::string> DefaultDestinationFrom(std::string_view answer) {
  // Its first word is capitalised in some versions and not in others.
  constexpr std::string_view kLead = "ystem default destination: ";
  const std::size_t lead = answer.find(kLead);
  // The lead text starts at the word's second letter, so one must stand before it; testing for 0
  // first keeps `lead - 1` from wrapping.
  if (lead == 0 || lead == std::string_view::npos ||
      (answer[lead - 1] != 's' && answer[lead - 1] != 'S')) {
    return std::nullopt;
  }
  std::string_view name = answer.substr(lead + kLead.size());
  name = name.substr(0, name.find('\n'));
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

std::map<std::string, std::string> ParseOptionList(std::string_view listing) {
  std::map<std::string, std::string> options;
  std::size_t at = 0;
  while (at < listing.size()) {
    while (at < listing.size() && IsBlank(listing[at])) ++at;
    if (at == listing.size()) break;
    std::string name;
    while (at < listing.size() && !IsBlank(listing[at]) && listing[at] != '=') {
      name += listing[at++];
    }
    std::string value;
    if (at < listing.size() && listing[at] == '=') {
      ++at;
      char quote = 0;
      while (at < listing.size() && (quote != 0 || !IsBlank(listing[at]))) {
        const char c = listing[at++];
        // A backslash takes the next character as it is, inside quotes too, so an escaped quote or
        // blank does not end the value. One at the very end of the listing is kept as a plain
        // character.
        if (c == '\\' && at < listing.size()) {
          value += listing[at++];
        } else if (quote != 0 && c == quote) {
          quote = 0;
        } else if (quote == 0 && (c == '\'' || c == '"')) {
          quote = c;
        } else {
          value += c;
        }
      }
    }
    // A name listed twice keeps its last value, and a name without = gets an empty one.
    options[name] = value;
  }
  return options;
}

std::optional<std::string> MarkedChoice(std::string_view listing, std::string_view option) {
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string_view::npos) end = listing.size();
    const std::string_view line = listing.substr(start, end - start);
    start = end + 1;
    // The option's keyword runs up to its translated name ("/...") or the colon.
    const std::size_t keywordEnd = line.find_first_of("/:");
    const std::size_t colon = line.find(':');
    if (keywordEnd == std::string_view::npos || colon == std::string_view::npos) continue;
    if (line.substr(0, keywordEnd) != option) continue;
    std::size_t at = colon + 1;
    while (at < line.size()) {
      while (at < line.size() && IsBlank(line[at])) ++at;
      std::size_t wordEnd = at;
      while (wordEnd < line.size() && !IsBlank(line[wordEnd])) ++wordEnd;
      // A lone * marks nothing: at least one character must follow it. In "Letter *A4 Legal" the
      // second word gives "A4".
      if (wordEnd > at + 1 && line[at] == '*') {
        return std::string(line.substr(at + 1, wordEnd - at - 1));
      }
      at = wordEnd;
    }
    // The first line with this keyword decides, even when it has no marked choice; later lines are
    // not looked at.
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<PageSize> DestinationPageSize(const std::map<std::string, std::string>& options,
                                            std::string_view driverListing,
                                            std::vector<std::string>& setAside) {
  // The sheet `name` stands for, if it is one; a size that is no sheet is set aside.
  const auto sheet = [&](std::string_view option,
                         std::string_view name) -> std::optional<PageSize> {
    const std::optional<PageSize> size = PageSizeFromName(name);
    // A name that is no size at all gives none without a note, so "tray1" in a media list is
    // passed over silently. Only a size out of range is noted.
    if (!size || IsUsablePage(*size)) return size;
    setAside.push_back(OutOfRange(option, name, "names no sheet of 1 to 1000 inches"));
    return std::nullopt;
  };
  // media may list more than the size ("A4,tray1"): the first word that names a size is it.
  const auto media = options.find("media");
  if (media != options.end()) {
    std::string_view words = media->second;
    while (!words.empty()) {
      const std::size_t comma = words.find(',');
      if (const std::optional<PageSize> size = sheet("media", words.substr(0, comma))) return size;
      if (comma == std::string_view::npos) break;
      words.remove_prefix(comma + 1);
    }
  }
  const auto pageSize = options.find("PageSize");
  // Reached also when media is set but gave no usable sheet, so a bad media does not hide a good
  // PageSize.
  if (pageSize != options.end()) {
    if (const std::optional<PageSize> size = sheet("PageSize", pageSize->second)) return size;
  }
  if (const std::optional<std::string> marked = MarkedChoice(driverListing, "PageSize")) {
    return sheet("the driver's PageSize", *marked);
  }
  return std::nullopt;
}

bool DriverTakesPdf(const std::map<std::string, std::string>& options,
                    std::string_view driverListing) {
  if (driverListing.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
  const auto model = options.find("printer-make-and-model");
  if (model != options.end() && model->second == "Local Raw Printer") return false;
  const auto raw = options.find("raw");
  // Any value of raw but exactly "false" counts as set, the empty value of a bare "raw" among
  // them.
  return raw == options.end() || raw->second == "false";
}

}  // namespace orivane
