#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "spooler/SpoolerWarning.h"

namespace orivane {

// What a banner is handed to the spooler as: a PDF picture of it, laid out for the destination's
// page (where the destination has a driver that makes print of a PDF), or its text for the
// spooler's text filter.
enum class PrintAs { kPicture, kText };

// The route ORIVANE_PRINT_AS asks for: "pdf" or "text" in any case; unset or empty, the picture.
// A value it does not know is warned of, naming it and the ones it knows, and the picture is
// printed: a mistyped setting should not keep the job from the printer.
PrintAs PrintAsFromSetting(const char* value, const SpoolerWarning& warn);

// The same, read from this process's environment.
PrintAs PrintAsFromEnvironment(const SpoolerWarning& warn);

}  // namespace orivane
