#pragma once

#include <cstdint>

namespace orivane {

struct Cell {
  std::uint8_t byte = ' ';
  std::uint8_t foreground = 7;  // 0-15
  std::uint8_t background = 0;  // 0-7
  bool blink = false;

  bool operator==(const Cell&) const = default;
};

struct CursorShape {
  int start = 6;
  int stop = 7;

  bool operator==(const CursorShape&) const = default;
};

// Where the cursor is and how it looks; the console takes it over at start and gives the shape and
// visibility back at the end.
struct CursorState {
  int row = 1;
  int column = 1;
  CursorShape shape;
  bool visible = true;
};

}  // namespace orivane
