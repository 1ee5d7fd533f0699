/*
 * Turns written bytes into cells, cursor moves and scrolls of an in-memory grid. WriteBytes
 * handles the control bytes and hands the rest to Place, which stores a cell and steps the cursor
 * on. Clears and writes raise the revision before they stamp cells with it, so that WrittenAt can
 * compare placements, clears and scrolls. A wrap left pending in the last column is settled before
 * the next byte or new line, unless a cursor move or a clear drops it first.
 */
#include "console/Screen.h"

#include <algorithm>

#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"

namespace orivane {

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

[[noreturn]] void BadArgument() { throw RunError(errors::kBadArgument); }

}  // namespace

Screen::Screen(const CursorState& found)
    : row_(found.row), column_(found.column), cursorVisible_(false), shape_(found.shape) {}

Cell Screen::CurrentCell(std::uint8_t byte) const {
  // Foreground 16 to 31 is colour 0 to 15 with the last field set: 20 gives 4 and true. Background
  // 9 goes into the cell as 1, though Background() still reports 9.
  return Cell{byte, static_cast<std::uint8_t>(foreground_ % 16),
              static_cast<std::uint8_t>(background_ % 8), foreground_ >= 16};
}

void Screen::ClearScreen() {
  ++revision_;
  cells_.fill(CurrentCell(' '));
  clearedAt_ = revision_;
  row_ = 1;
  column_ = 1;
  wrapPending_ = false;
}

void Screen::SetColors(std::optional<int> foreground, std::optional<int> background,
                       std::optional<int> border) {
  // Checked and applied one after the other: a bad one fails with the earlier ones in force.
  if (foreground) {
    if (!InRange(*foreground, 0, 31)) BadArgument();
    foreground_ = *foreground;
  }
  if (background) {
    if (!InRange(*background, 0, 15)) BadArgument();
    background_ = *background;
  }
  if (border) {
    if (!InRange(*border, 0, 15)) BadArgument();
    border_ = *border;
  }
}

// Both arguments are checked before either is applied, so a bad column leaves the row alone. The
// move also cancels a deferred scroll.
void Screen::MoveCursor(std::optional<int> row, std::optional<int> column) {
  if (row && !InRange(*row, 1, kRows)) BadArgument();
  if (column && !InRange(*column, 1, kColumns)) BadArgument();
  if (row) row_ = *row;
  if (column) column_ = *column;
  wrapPending_ = false;
  ++revision_;
}

void Screen::SetCursorVisible(int visible) {
  cursorVisible_ = visible != 0;
  ++revision_;
}

void Screen::SetCursorShape(int start, std::optional<int> stop) {
  // Negatives are refused first: start 40 with stop -1 fails, while start 40 with stop 5 changes
  // nothing.
  if (start < 0 || (stop && *stop < 0)) BadArgument();
  if (start > 32 || (stop && *stop > 32)) return;  // too large is ignored, not an error
  shape_.start = start;
  if (stop) shape_.stop = *stop;
  ++revision_;
}

void Screen::RestoreCursorLook(CursorShape shape, bool visible) {
  shape_ = shape;
  cursorVisible_ = visible;
  ++revision_;
}

// Relies on the caller having raised the revision, as it stamps the scroll with the current one.
void Screen::ScrollRegion() {
  auto rowStart = [this](int row) { return cells_.begin() + Index(row, 1); };
  std::copy(rowStart(2), rowStart(kScrollBottom + 1), rowStart(1));
  std::fill(rowStart(kScrollBottom), rowStart(kScrollBottom + 1), CurrentCell(' '));
  scrolledAt_ = revision_;
}

void Screen::ApplyPendingWrap() {
  if (!wrapPending_) return;
  ScrollRegion();
  wrapPending_ = false;
  row_ = kScrollBottom;
  column_ = 1;
}

void Screen::NewLine() {
  ++revision_;
  ApplyPendingWrap();
  column_ = 1;
  if (row_ < kScrollBottom) {
    ++row_;
  } else {
    // Row 25 also ends up here, which brings the cursor back to row 24.
    ScrollRegion();
    row_ = kScrollBottom;
  }
}

void Screen::Place(std::uint8_t byte, bool lastOfText) {
  cells_[Index(row_, column_)] = CurrentCell(byte);
  placedAt_[Index(row_, column_)] = revision_;
  if (column_ < kColumns) {
    ++column_;
  } else if (row_ < kScrollBottom) {
    ++row_;
    column_ = 1;
  } else if (lastOfText) {
    // The scroll waits for the next byte, so a text may end in the last cell of row 24 or 25.
    wrapPending_ = true;
  } else {
    ScrollRegion();
    row_ = kScrollBottom;
    column_ = 1;
  }
}

void Screen::WriteBytes(BytesView text) {
  ++revision_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    const bool last = i + 1 == text.size();
    ApplyPendingWrap();
    switch (byte) {
      case 7:
        if (bell_) bell_();
        break;
      case 9: {
        // From column 10 this is 8 - 1 = 7 blanks, ending at column 17. As 80 is a multiple of 8,
        // only the last blank can fill column 80 and wrap.
        const int blanks = 8 - ((column_ - 1) % 8);
        for (int b = 0; b < blanks; ++b) Place(' ', last && b + 1 == blanks);
        break;
      }
      case 10:
      case 13:
        NewLine();
        break;
      case 11:
        row_ = 1;
        column_ = 1;
        break;
      case 12:
        ClearScreen();
        break;
      case 28:
        if (column_ < kColumns) {
          ++column_;
        } else if (row_ < kScrollBottom) {
          ++row_;
          column_ = 1;
        }
        break;
      case 29:
        if (column_ > 1) {
          --column_;
        } else if (row_ > 1) {
          --row_;
          column_ = kColumns;
        }
        break;
      case 30:
        if (row_ > 1) --row_;
        break;
      case 31:
        if (row_ < kScrollBottom) ++row_;
        break;
      default:
        Place(byte, last);
        break;
    }
  }
}

// With a clear at 3, a placement at 5 and a scroll at 9, a cell in row 24 gives 9 and one in row
// 25 gives 5.
std::uint64_t Screen::WrittenAt(int row, int column) const {
  const std::uint64_t moved = row <= kScrollBottom ? scrolledAt_ : 0;
  return std::max({placedAt_[Index(row, column)], clearedAt_, moved});
}

Bytes Screen::RowBytes(int row) const {
  Bytes bytes(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column) {
    bytes[column - 1] = static_cast<char>(At(row, column).byte);
  }
  return bytes;
}

}  // namespace orivane
