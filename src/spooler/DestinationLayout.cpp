#include "spooler/DestinationLayout.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spooler/DestinationOptions.h"
#include "spooler/Programs.h"

namespace orivane {

namespace {

// What a question brought: its answer, or none when the program refused or the question was given
// up (the layout with it).
struct Asked {
  std::optional<std::string> text;
  bool givenUp = false;
};

// A question given up is said, so that the user knows why the job has the filter's own layout.
// Neither the destination nor the answer is shown: they may hold anything.
Asked Ask(const std::vector<std::string>& question, std::string_view asked,
          const SpoolerWarning& warn, const std::vector<std::string>& settings = {}) {
  const AnswerLimits limits;
  Answer answer = CaptureOutput(question, settings, limits);
  switch (answer.kind) {
    case Answer::kGiven:
      return {std::move(answer.text)};
    case Answer::kRefused:
      return {};
    case Answer::kTooSlow:
      warn(std::string(asked) + " gave no answer within " +
           std::to_string(limits.patience.count() / 1000) +
           " s: printing with the text filter's own layout");
      break;
    case Answer::kTooLong:
      warn(std::string(asked) + " said more than " + std::to_string(limits.bytes >> 20) +
           " MB: printing with the text filter's own layout");
      break;
    case Answer::kInterrupted:
      break;
  }
  return {std::nullopt, true};
}

// The destination lp prints on when it is not told one: LPDEST, then PRINTER (but not the
// placeholder "lp"), then the user's default (lpoptions -d) or the scheduler's, as lpstat -d
// names it.
std::optional<std::string> DefaultDestination(const SpoolerWarning& warn) {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (std::string_view(variable) == "PRINTER" && std::string_view(value) == "lp") continue;
    return std::string(value);
  }
  // The answer is read, so it is asked for untranslated.
  const Asked answer = Ask({"lpstat", "-d"}, "lpstat -d", warn, {"LC_ALL=C"});
  if (!answer.text) return std::nullopt;
  return DefaultDestinationFrom(*answer.text);
}

}  // namespace

std::optional<std::string> DestinationLpUses(const std::optional<std::string>& named,
                                             const SpoolerWarning& warn) {
  return named ? named : DefaultDestination(warn);
}

DestinationFacts AskAboutDestination(const std::optional<std::string>& destination,
                                     const SpoolerWarning& warn) {
  DestinationFacts facts{destination, std::nullopt, std::nullopt, false};
  if (!destination) return facts;
  // The answers are read, so they are asked for untranslated.
  const Asked set = Ask({"lpoptions", "-p", *destination}, "lpoptions -p", warn, {"LC_ALL=C"});
  facts.givenUp = set.givenUp;
  if (!set.text) return facts;
  facts.options = ParseOptionList(*set.text);
  const Asked driver =
      Ask({"lpoptions", "-p", *destination, "-l"}, "lpoptions -l", warn, {"LC_ALL=C"});
  facts.givenUp = driver.givenUp;
  facts.driver = driver.text;
  return facts;
}

namespace {

// The destination's page, the options set for it that it goes without noted in `setAside`.
std::optional<PageSize> PageOf(const DestinationFacts& facts, std::vector<std::string>& setAside) {
  if (!facts.options || facts.givenUp) return std::nullopt;
  return DestinationPageSize(*facts.options, facts.driver.value_or(""), setAside);
}

}  // namespace

PrintOptions TextLayoutFor(const TextShape& shape, const DestinationFacts& facts,
                           const SpoolerWarning& warn) {
  if (!facts.options || facts.givenUp) return {};
  std::vector<std::string> setAside;
  const std::optional<PageSize> page = PageOf(facts, setAside);
  TextLayout layout;
  if (page) layout = ChooseTextLayout(*page, shape, *facts.options);
  setAside.insert(setAside.end(), layout.setAside.begin(), layout.setAside.end());
  for (const std::string& note : setAside) warn(note + "; the layout goes without it");
  return layout.options;
}

PrintOptions LayoutForDestination(const TextShape& shape,
                                  const std::optional<std::string>& destination,
                                  const SpoolerWarning& warn) {
  return TextLayoutFor(shape, AskAboutDestination(destination, warn), warn);
}

std::optional<PageSize> PicturePage(const DestinationFacts& facts, const SpoolerWarning& warn) {
  std::vector<std::string> setAside;
  const std::optional<PageSize> page = PageOf(facts, setAside);
  for (const std::string& note : setAside) warn(note + "; the picture's page goes without it");
  return page;
}

}  // namespace orivane
