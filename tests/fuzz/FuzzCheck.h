#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orivane {

// The checks of one fuzz target on one input: what went wrong first, or nothing when every check
// held. Each target defines it once; libFuzzer (FuzzTarget.cpp) and the corpus replay CTest runs
// (ReplayCorpus.cpp) both call it, so a seed replays exactly as it was fuzzed.
std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size);

}  // namespace orivane
