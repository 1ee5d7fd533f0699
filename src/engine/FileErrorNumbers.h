#pragma once

#include <cstdint>

namespace orivane {

// The run-time error number for an errno value from creating the banner file, and from writing to
// it. Both come from one table, so the two cannot drift apart.
std::int16_t CreateErrorNumber(int errnoValue);
std::int16_t WriteErrorNumber(int errnoValue);

}  // namespace orivane
