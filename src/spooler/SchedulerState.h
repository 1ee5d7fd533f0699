#pragma once

#include <optional>
#include <string>

namespace orivane {

// What the CUPS scheduler says of itself and of a destination, asked untranslated (LC_ALL=C) so
// that its answer can be read, within the bounds every question of the spooler's has. A question
// that gets no answer is taken as the scheduler having nothing to say.

// Whether lpstat -r says that no scheduler is running; not when it cannot be asked.
bool SchedulerDown();

// The reason the scheduler has for a destination that is stopped (cupsdisable -r; lpstat -p),
// or none when it is not stopped.
std::optional<std::string> StoppedReason(const std::string& destination);

// The reason for a destination that is not accepting jobs (cupsreject -r; lpstat -a), or none.
std::optional<std::string> RejectingReason(const std::string& destination);

}  // namespace orivane
