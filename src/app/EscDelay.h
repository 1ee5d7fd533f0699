#pragma once

#include <chrono>

namespace orivane {

// How long a lone ESC waits for the rest of a sequence: ESCDELAY in milliseconds, as curses
// programs read it, when it is set to a sensible number, else the decoder's default.
std::chrono::milliseconds EscDelayFromEnvironment(const char* value);

}  // namespace orivane
