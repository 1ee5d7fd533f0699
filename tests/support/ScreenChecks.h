#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "console/Screen.h"
#include "cp437/Cp437Bytes.h"

namespace orivane::support {

// Checks that `text` stands at (row, column) in the given colours, one cell per byte.
inline testing::AssertionResult TextAt(const Screen& screen, int row, int column, BytesView text,
                                       int foreground, int background) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int at = column + static_cast<int>(i);
    const Cell& cell = screen.At(row, at);
    const Cell wanted{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(foreground),
                      static_cast<std::uint8_t>(background), false};
    if (cell != wanted) {
      return testing::AssertionFailure()
             << "row " << row << " column " << at << ": byte " << int{cell.byte} << " in "
             << int{cell.foreground} << " on " << int{cell.background} << ", wanted byte "
             << int{wanted.byte} << " in " << foreground << " on " << background;
    }
  }
  return testing::AssertionSuccess();
}

// n blank cells from (row, column) in the given colours.
inline testing::AssertionResult BlanksAt(const Screen& screen, int row, int column, int n,
                                         int foreground, int background) {
  return TextAt(screen, row, column, Bytes(static_cast<std::size_t>(n), ' '), foreground,
                background);
}

// Every cell of the screen, to compare two screens as a whole.
inline std::array<Cell, Screen::kRows * Screen::kColumns> Cells(const Screen& screen) {
  std::array<Cell, Screen::kRows * Screen::kColumns> cells{};
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      cells[(row - 1) * Screen::kColumns + (column - 1)] = screen.At(row, column);
    }
  }
  return cells;
}

}  // namespace orivane::support
