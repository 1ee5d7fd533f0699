#pragma once

namespace orivane {

// The first byte of the keys the prompts act on, as the keyboard queue hands them over.
inline constexpr char kEscKey = 27;
inline constexpr char kEnterKey = 13;
inline constexpr char kBackspaceKey = 8;

}  // namespace orivane
