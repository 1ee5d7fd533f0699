#pragma once

#include <cstdint>
#include <optional>

#include "text/Bytes.h"

namespace orivane {

// The keys a terminal reports with escape sequences, before they become PC keys.
enum class NamedKey : std::uint8_t {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kHome,
  kUp,
  kPageUp,
  kLeft,
  kCenter,
  kRight,
  kEnd,
  kDown,
  kPageDown,
  kInsert,
  kDelete,
  kBackTab,
  kTab,
  kEnter,
  kEscape,
  kBackspace,
  kCount,  // not a key: how many there are
};

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;

  bool operator==(const Modifiers&) const = default;
};

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8). Meta counts as Alt.
Modifiers ModifiersFromParameter(int parameter);

// The PC key (0, then the scan code, or one byte) for a named key with modifiers; nothing when the
// PC keyboard has no such combination. Alt wins over Ctrl, Ctrl over Shift, as in the BIOS.
std::optional<Bytes> PcKeyFor(NamedKey key, Modifiers modifiers);

// Alt with a printable ASCII character: 0 and the scan code of the key that carries it (US layout).
std::optional<Bytes> PcAltKeyFor(char character);

}  // namespace orivane
