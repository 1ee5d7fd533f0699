#include "app/EscDelay.h"

#include <charconv>
#include <string_view>

#include "terminal/KeyDecoder.h"

namespace orivane {

std::chrono::milliseconds EscDelayFromEnvironment(const char* value) {
  if (value == nullptr) return KeyDecoder::kDefaultEscDelay;
  const std::string_view text(value);
  int ms = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  // Ten seconds is already past any terminal's delay; beyond that it is a mistake, not a choice.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || ms < 0 ||
      ms > 10000) {
    return KeyDecoder::kDefaultEscDelay;
  }
  return std::chrono::milliseconds(ms);
}

}  // namespace orivane
