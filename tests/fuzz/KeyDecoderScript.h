#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orivane {

// Plays an input through the key decoder the way the key wait delivers a terminal's bytes, and
// checks what has to hold whatever the bytes are. The input is a sequence of reads, each
// [delay][length][length bytes]: `delay` milliseconds pass, then the bytes arrive in one read; a
// last read cut short delivers what there is. Afterwards time runs on until nothing is pending.
// Returns what went wrong first, or nothing when every check held.
std::optional<std::string> RunDecoderScript(const std::uint8_t* data, std::size_t size);

}  // namespace orivane
