#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "console/Cell.h"
#include "cp437/Cp437Bytes.h"

namespace orivane {

// The 80x25 colour text screen: cells, current colours, cursor, deferred wrap and the scroll region
// of rows 1-24. Positions count from 1. Nothing here knows about a terminal.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kScrollBottom = 24;  // row 25 never scrolls

  explicit Screen(const CursorState& found = {});

  void ClearScreen();
  void SetColors(std::optional<int> foreground, std::optional<int> background,
                 std::optional<int> border);
  void MoveCursor(std::optional<int> row, std::optional<int> column);
  void SetCursorVisible(int visible);
  void SetCursorShape(int start, std::optional<int> stop);
  void NewLine();
  int CursorColumn() const { return wrapPending_ ? 1 : column_; }

  // The byte-by-byte part of writing a text; the break check and the fit rule belong to the
  // console's WriteText. Byte 7 calls the bell handler.
  void WriteBytes(BytesView text);
  void SetBellHandler(std::function<void()> bell) { bell_ = std::move(bell); }

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  Bytes RowBytes(int row) const;  // the 80 bytes of a row
  int CursorRow() const { return row_; }
  int CursorRawColumn() const { return column_; }
  bool WrapPending() const { return wrapPending_; }
  bool CursorVisible() const { return cursorVisible_; }
  CursorShape Shape() const { return shape_; }
  void RestoreCursorLook(CursorShape shape, bool visible);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  int Border() const { return border_; }

  // Grows whenever anything visible changes, so a painter can tell cheaply whether to paint.
  std::uint64_t Revision() const { return revision_; }
  // The revision at which a cell was last written (placed, cleared or moved by a scroll), even
  // with what it held before: a painter that lost track of a cell can tell when it is due again.
  std::uint64_t WrittenAt(int row, int column) const;
  // The revision of the last ClearScreen: a terminal larger than the screen is cleared whole then.
  std::uint64_t ClearedAt() const { return clearedAt_; }

 private:
  static constexpr int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  Cell CurrentCell(std::uint8_t byte) const;
  void Place(std::uint8_t byte, bool lastOfText);
  void ScrollRegion();
  void ApplyPendingWrap();

  std::array<Cell, std::size_t{kRows} * kColumns> cells_{};
  // When each cell was last placed; a clear or a scroll rewrites many cells at once, so those
  // keep one stamp each instead of touching every cell's.
  std::array<std::uint64_t, std::size_t{kRows} * kColumns> placedAt_{};
  std::uint64_t clearedAt_ = 0;
  std::uint64_t scrolledAt_ = 0;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  bool cursorVisible_ = false;
  CursorShape shape_;
  std::uint64_t revision_ = 0;
  std::function<void()> bell_;
};

}  // namespace orivane
