#pragma once

#include <cstdint>
#include <string_view>

namespace orivane {

// The error number for a command interpreter that could not be started: `error` is the errno the
// start failed with, `program` the path it was started from (a missing file and a missing
// directory both come back as ENOENT, so the path tells them apart).
std::int16_t SpawnErrorNumber(int error, std::string_view program);

}  // namespace orivane
