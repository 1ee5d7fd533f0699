#pragma once

#include <functional>
#include <string>

namespace orivane {

// Where the spooler code says what the user should know of a job that still goes ahead: one
// line of words, without the program's name or a line end, for the caller to show.
using SpoolerWarning = std::function<void(const std::string&)>;

}  // namespace orivane
