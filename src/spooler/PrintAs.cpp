/*
 * Turns the print setting into a route; unset, empty and unknown values all end as the queue's own
 * choice, so a caller has no error to handle.
 */
#include "spooler/PrintAs.h"

#include <cstdlib>

#include "errors/ShellQuote.h"
#include "text/LetterCase.h"

namespace orivane {

PrintAs PrintAsFromSetting(const char* value, const SpoolerWarning& warn) {
  if (value == nullptr || *value == '\0') return PrintAs::kAsQueueTakes;
  const std::string lower = AsciiLower(value);
  if (lower == "text") return PrintAs::kText;
  if (lower == "pdf") return PrintAs::kPicture;
  // Quotes the value as it was set, not the lower-case copy.
  warn("ORIVANE_PRINT_AS=" + ShellQuoted(value, Quoting::kAlways) +
       " is neither pdf nor text: printing the banner as the printer takes it");
  return PrintAs::kAsQueueTakes;
}

PrintAs PrintAsFromEnvironment(const SpoolerWarning& warn) {
  return PrintAsFromSetting(std::getenv("ORIVANE_PRINT_AS"), warn);
}

}  // namespace orivane
