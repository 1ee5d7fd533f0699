#include "spooler/SchedulerState.h"

#include <string_view>
#include <vector>

#include "spooler/Programs.h"

namespace orivane {

namespace {

std::optional<std::string> Asked(const std::vector<std::string>& question) {
  Answer answer = CaptureOutput(question, {"LC_ALL=C"});
  if (answer.kind != Answer::kGiven) return std::nullopt;
  return std::move(answer.text);
}

// lpstat's answer for one destination in a state: "NAME STATE since DATE -" on its first line,
// the reason on the next behind a tab. The reason comes from whoever stopped the destination, so
// its control characters are made harmless before it is shown.
std::optional<std::string> ReasonFor(const std::vector<std::string>& question,
                                     std::string_view state) {
  const std::optional<std::string> answer = Asked(question);
  if (!answer) return std::nullopt;
  const std::size_t firstEnd = answer->find('\n');
  const std::string_view first = std::string_view(*answer).substr(0, firstEnd);
  if (first.find(state) == std::string_view::npos) return std::nullopt;
  std::string reason;
  if (firstEnd != std::string::npos) {
    std::string_view rest = std::string_view(*answer).substr(firstEnd + 1);
    rest = rest.substr(0, rest.find('\n'));
    while (!rest.empty() && (rest.front() == '\t' || rest.front() == ' ')) rest.remove_prefix(1);
    for (const char c : rest) {
      reason += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
  }
  if (reason.empty()) reason = "no reason given";
  return reason;
}

}  // namespace

bool SchedulerDown() {
  const std::optional<std::string> answer = Asked({"lpstat", "-r"});
  return answer && answer->find("scheduler is not running") != std::string::npos;
}

std::optional<std::string> StoppedReason(const std::string& destination) {
  return ReasonFor({"lpstat", "-p", destination}, " disabled since ");
}

std::optional<std::string> RejectingReason(const std::string& destination) {
  return ReasonFor({"lpstat", "-a", destination}, " not accepting requests since ");
}

}  // namespace orivane
