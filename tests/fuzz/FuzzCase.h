#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orivane {

// The checks one fuzz harness runs an input through: what went wrong first, or nothing when
// every check held. Each harness's replay program links the one of its own.
std::optional<std::string> RunFuzzCase(const std::uint8_t* data, std::size_t size);

}  // namespace orivane
