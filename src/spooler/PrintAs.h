#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "spooler/SpoolerWarning.h"

namespace orivane {

// What a banner is handed to the spooler as: what the destination prints well (a PDF picture
// laid out on its media where it takes PDF, text for a text-only printer, the banner file's own
// bytes for a raw queue), or, when asked for, the PDF or the text whatever it is.
enum class PrintAs { kAsQueueTakes, kPicture, kText };

// The route ORIVANE_PRINT_AS asks for: "pdf" or "text" in any case; unset or empty, what the
// queue takes. A value it does not know is warned of, naming it and the ones it knows, and the
// queue's own kind decides: a mistyped setting should not keep the job from the printer.
PrintAs PrintAsFromSetting(const char* value, const SpoolerWarning& warn);

// The same, read from this process's environment.
PrintAs PrintAsFromEnvironment(const SpoolerWarning& warn);

}  // namespace orivane
