#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/Screen.h"
#include "support/HeadlessConsole.h"

namespace orivane::testing {

// Checks that `text` stands at (row, column) in the given colours, one cell per byte.
inline ::testing::AssertionResult TextAt(const Screen& screen, int row, int column,
                                         std::string_view text, int foreground, int background) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int at = column + static_cast<int>(i);
    const Cell& cell = screen.At(row, at);
    const Cell wanted{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(foreground),
                      static_cast<std::uint8_t>(background), false};
    if (cell != wanted) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << at << ": byte " << int{cell.byte} << " in "
             << int{cell.foreground} << " on " << int{cell.background} << ", wanted byte "
             << int{wanted.byte} << " in " << foreground << " on " << background;
    }
  }
  return ::testing::AssertionSuccess();
}

// n blank cells from (row, column) in the given colours.
inline ::testing::AssertionResult BlanksAt(const Screen& screen, int row, int column, int n,
                                           int foreground, int background) {
  return TextAt(screen, row, column, std::string(static_cast<std::size_t>(n), ' '), foreground,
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

// Runs a test inside a fresh empty directory, since the banner file goes to the current one.
class TemporaryWorkDirectory {
 public:
  TemporaryWorkDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orivane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~TemporaryWorkDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryWorkDirectory(const TemporaryWorkDirectory&) = delete;
  TemporaryWorkDirectory& operator=(const TemporaryWorkDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace orivane::testing
