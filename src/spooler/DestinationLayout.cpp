#include "spooler/DestinationLayout.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "spooler/DestinationOptions.h"
#include "spooler/Programs.h"

namespace orivane {

namespace {

// The destination lp prints on when it is not told one: LPDEST, then PRINTER (but not the
// placeholder "lp"), then the user's default (lpoptions -d) or the scheduler's, as lpstat -d
// names it.
std::optional<std::string> DefaultDestination() {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (std::string_view(variable) == "PRINTER" && std::string_view(value) == "lp") continue;
    return std::string(value);
  }
  // The answer is read, so it is asked for untranslated.
  const std::optional<std::string> answer = CaptureOutput({"lpstat", "-d"}, {"LC_ALL=C"});
  if (!answer) return std::nullopt;
  return DefaultDestinationFrom(*answer);
}

}  // namespace

PrintOptions LayoutForDestination(const TextShape& shape, const std::optional<std::string>& named) {
  const std::optional<std::string> destination = named ? named : DefaultDestination();
  if (!destination) return {};
  const std::optional<std::string> set = CaptureOutput({"lpoptions", "-p", *destination});
  if (!set) return {};
  const std::map<std::string, std::string> options = ParseOptionList(*set);
  const std::optional<std::string> driver = CaptureOutput({"lpoptions", "-p", *destination, "-l"});
  const std::optional<PageSize> page = DestinationPageSize(options, driver.value_or(""));
  if (!page) return {};
  return ChooseTextLayout(*page, shape, options);
}

}  // namespace orivane
