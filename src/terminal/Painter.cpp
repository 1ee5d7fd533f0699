#include "terminal/Painter.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace orivane {

namespace {

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text palette: PC colours 0-15 as the PC itself shows them, for 24-bit terminals.
struct Rgb {
  int red;
  int green;
  int blue;
};
constexpr Rgb kVga[16] = {
    {0, 0, 0},        // black
    {0, 0, 170},      // blue
    {0, 170, 0},      // green
    {0, 170, 170},    // cyan
    {170, 0, 0},      // red
    {170, 0, 170},    // magenta
    {170, 85, 0},     // brown
    {170, 170, 170},  // light grey
    {85, 85, 85},     // dark grey
    {85, 85, 255},    // light blue
    {85, 255, 85},    // light green
    {85, 255, 255},   // light cyan
    {255, 85, 85},    // light red
    {255, 85, 255},   // light magenta
    {255, 255, 85},   // yellow
    {255, 255, 255},  // white
};

// Beyond the model the window is the PC's border, which the run keeps black.
constexpr Cell kBorder{' ', 7, 0, false};

// Frames longer than this hide the cursor while they draw, so it does not run across the screen.
constexpr std::size_t kHideCursorAbove = 64;

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// A cursor that reaches up into the middle of the cell (start line 5 or above, as the prompts'
// 4-5 and 5-6 do) is shown as a block; the low ones (6-6, 7-8, 11-12) as an underline. Both
// blink, as the PC's cursor does.
bool IsBlock(CursorShape shape) { return shape.start <= 5 && shape.stop >= shape.start; }

// The terminal's own shape: DECSCUSR 0 (the emulator's configured cursor), the Linux console's
// default, or nothing.
std::string DefaultShapeGiveBack(CursorStyleControl style) {
  switch (style) {
    case CursorStyleControl::kDecscusr:
      return "\x1b[0 q";
    case CursorStyleControl::kLinuxConsole:
      return "\x1b[?0c";
    case CursorStyleControl::kNone:
      break;
  }
  return {};
}

}  // namespace

int AnsiColor(int pcColor) { return kAnsi[pcColor & 7]; }

Painter::Painter(const TerminalTraits& traits, CursorShape normalShape, TerminalCharset charset)
    : traits_(traits),
      normalShape_(normalShape),
      shapeGiveBack_(DefaultShapeGiveBack(traits.cursorStyle)),
      charset_(std::move(charset)) {}

void Painter::SetWindowSize(int rows, int columns) {
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  Invalidate();
}

void Painter::Invalidate() {
  cellsKnown_ = false;
  overwritten_.fill(false);
  tooSmallShown_ = false;
  ForgetCursorAndPen();
}

void Painter::ForgetCursorAndPen() {
  pen_ = Pen{};
  row_ = 0;
  column_ = 0;
  cursorVisible_ = -1;
  shapeKnown_ = false;
}

void Painter::CommandWroteOver(std::uint64_t revision) {
  ForgetCursorAndPen();
  overwritten_.fill(true);
  overwrittenAt_ = revision;
}

std::string Painter::StartSequence() { return "\x1b[?7l\x1b[?25l"; }

std::string Painter::CursorTo(int row, int column) const {
  std::string out = "\x1b[";
  AppendNumber(out, row);
  if (column != 1) {
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
  return out;
}

void Painter::CursorStyle(std::string& out, CursorShape shape) const {
  if (!shapeGiveBack_) return;  // the shape is left alone
  if (shape == normalShape_) {
    out += *shapeGiveBack_;
    return;
  }
  switch (traits_.cursorStyle) {
    case CursorStyleControl::kNone:
      break;
    case CursorStyleControl::kDecscusr:
      out += IsBlock(shape) ? "\x1b[1 q" : "\x1b[3 q";
      break;
    case CursorStyleControl::kLinuxConsole:
      out += IsBlock(shape) ? "\x1b[?6c" : "\x1b[?2c";
      break;
  }
}

std::string Painter::RestoreWithoutCursor() const {
  std::string out(charset_.LeaveLineDrawing());
  out += "\x1b[0m\x1b[?7h";
  CursorStyle(out, normalShape_);
  out += "\x1b[?25h";
  return out;
}

std::string Painter::RestoreAt(int row, int column, const std::string& erase) const {
  std::string out(charset_.LeaveLineDrawing());
  out += "\x1b[0m\x1b[?7h";
  CursorStyle(out, normalShape_);
  out += erase;
  const int lastRow = std::max(rows_, 1);
  const std::string to =
      CursorTo(std::clamp(row, 1, lastRow), std::clamp(column, 1, std::max(columns_, 1)));
  if (!erase.starts_with(to)) out += to;
  // Autowrap is on again and the colours are the terminal's own: the new row scrolls in blank.
  if (row > lastRow) out += '\n';
  // The shell needs its cursor, whatever the run last did with it.
  out += "\x1b[?25h";
  return out;
}

std::string Painter::Restore(const Screen& screen) const {
  return RestoreAt(std::min(screen.CursorRow(), std::max(rows_, 1)), screen.CursorRawColumn());
}

namespace {

// Whether a cell shows anything: a glyph that is not blank (0, 32 and 255 are), or a background
// other than black.
bool Shows(const Cell& cell) {
  return cell.background != 0 || (cell.byte != 0 && cell.byte != ' ' && cell.byte != 0xFF);
}

}  // namespace

std::string Painter::GiveBack(const Screen& screen) const {
  if (WindowTooSmall()) return Restore(screen);
  int lowest = 0;
  for (int row = ShownRows(); row >= 1 && lowest == 0; --row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      if (Shows(screen.At(row, column))) {
        lowest = row;
        break;
      }
    }
  }
  // The rows below show nothing: in the terminal's own colours (those in force after the reset)
  // the terminal's cursor shows on them, where on the run's black a cursor in its own foreground
  // could vanish.
  std::string erase;
  if (lowest < std::max(rows_, 1)) erase = CursorTo(lowest + 1, 1) + "\x1b[J";
  // An ending that leaves its cursor at column 1 below everything shown keeps it there.
  if (screen.CursorRow() > lowest && screen.CursorRawColumn() == 1) {
    return RestoreAt(std::min(screen.CursorRow(), std::max(rows_, 1)), 1, erase);
  }
  return RestoreAt(lowest + 1, 1, erase);
}

void Painter::FrameTooSmall(std::string& out) {
  if (tooSmallShown_) return;
  tooSmallShown_ = true;
  cellsKnown_ = false;
  ForgetCursorAndPen();
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  std::ostringstream text;
  text << "Orivane needs a window of at least 80 columns and 24 rows; this one has " << columns_
       << " columns and " << rows_ << " rows. Please make it larger.";
  // Word-wrapped to the window, since autowrap is off.
  std::istringstream words(text.str());
  std::vector<std::string> lines(1);
  const auto width = static_cast<std::size_t>(std::max(columns_, 1));
  for (std::string word; words >> word;) {
    std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.emplace_back();
    }
    std::string& current = lines.back();
    if (!current.empty()) current += ' ';
    current += word.substr(0, width);
  }
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < rows_; ++i) {
    out += CursorTo(static_cast<int>(i) + 1, 1);
    out += lines[i];
  }
}

// Beyond column 80 of the shown rows, and every row below row 25. Erasing keeps this short where
// the terminal erases in the colour in force; elsewhere the black is written as blanks.
void Painter::ClearOutside(std::string& out) {
  const bool right = columns_ > Screen::kColumns;
  const bool below = rows_ > Screen::kRows;
  if (!right && !below) return;
  SetPen(out, kBorder);
  const bool erase = traits_.backColorErase;
  if (right) {
    for (int row = 1; row <= ShownRows(); ++row) {
      out += CursorTo(row, Screen::kColumns + 1);
      if (erase) {
        out += "\x1b[K";
      } else {
        out.append(static_cast<std::size_t>(columns_ - Screen::kColumns), ' ');
      }
    }
  }
  for (int row = Screen::kRows + 1; below && row <= rows_; ++row) {
    out += CursorTo(row, 1);
    if (erase) {
      out += "\x1b[J";
      break;
    }
    out.append(static_cast<std::size_t>(columns_), ' ');
  }
  row_ = 0;
  column_ = 0;
}

void Painter::SetPen(std::string& out, const Cell& cell) {
  const int foreground = cell.foreground;
  const int background = cell.background;
  const bool unknown = pen_.foreground < 0;
  if (!unknown && foreground == pen_.foreground && background == pen_.background &&
      cell.blink == pen_.blink) {
    return;
  }
  std::string codes;
  auto add = [&codes](int code) {
    if (!codes.empty()) codes += ';';
    AppendNumber(codes, code);
  };
  // SGR 38 or 48, then 2 and the colour's red, green and blue.
  auto addRgb = [&add](int selector, int pcColor) {
    const Rgb& rgb = kVga[pcColor & 15];
    for (int value : {selector, 2, rgb.red, rgb.green, rgb.blue}) add(value);
  };
  if (unknown) codes = "0";
  const bool bright = foreground >= 8;
  if (traits_.trueColor) {
    if (unknown || foreground != pen_.foreground) addRgb(38, foreground);
  } else if (traits_.sixteenColors) {
    if (unknown || foreground != pen_.foreground) {
      add((bright ? 90 : 30) + AnsiColor(foreground));
    }
  } else {
    const bool wasBright = !unknown && pen_.foreground >= 8;
    if (bright != wasBright || unknown) {
      if (bright) {
        add(1);
      } else if (!unknown) {
        add(22);
      }
    }
    if (unknown || (foreground & 7) != (pen_.foreground & 7)) add(30 + AnsiColor(foreground));
  }
  if (unknown || background != pen_.background) {
    if (traits_.trueColor) {
      addRgb(48, background);
    } else {
      add(40 + AnsiColor(background));
    }
  }
  if (cell.blink && (unknown || !pen_.blink)) add(5);
  if (!cell.blink && !unknown && pen_.blink) add(25);
  out += "\x1b[";
  out += codes;
  out += 'm';
  pen_ = Pen{foreground, background, cell.blink};
}

void Painter::MoveTo(std::string& out, const Screen& screen, int row, int column) {
  if (row_ == row && column_ == column) return;
  if (row_ == row && column_ > 0 && column > column_) {
    const int gap = column - column_;
    // A short gap of unchanged plain cells in the colours in force is cheaper to write again
    // than to jump over.
    bool rewrite = gap <= 3;
    for (int c = column_; rewrite && c < column; ++c) {
      const Cell& cell = screen.At(row, c);
      rewrite = !overwritten_[(row - 1) * Screen::kColumns + (c - 1)] &&
                cell.foreground == pen_.foreground && cell.background == pen_.background &&
                cell.blink == pen_.blink && cell.byte >= 32 && cell.byte < 127;
    }
    if (rewrite) {
      for (int c = column_; c < column; ++c) out += static_cast<char>(screen.At(row, c).byte);
    } else {
      out += "\x1b[";
      if (gap > 1) AppendNumber(out, gap);
      out += 'C';
    }
  } else {
    out += CursorTo(row, column);
  }
  row_ = row;
  column_ = column;
}

void Painter::PutCell(std::string& out, const Cell& cell, int row, int column) {
  const int index = (row - 1) * Screen::kColumns + (column - 1);
  sent_[index] = cell;
  overwritten_[index] = false;
  SetPen(out, cell);
  out += charset_.Glyph(cell.byte);
  // With autowrap off the terminal's cursor stays in column 80 after it.
  column_ = column < Screen::kColumns ? column + 1 : 0;
  if (column_ == 0) row_ = 0;
}

std::string Painter::Frame(const Screen& screen) {
  std::string out;
  if (WindowTooSmall()) {
    FrameTooSmall(out);
    return out;
  }
  std::string body;
  if (!cellsKnown_ || screen.ClearedAt() != clearedAt_) {
    clearedAt_ = screen.ClearedAt();
    ClearOutside(body);
  }
  const int shownRows = ShownRows();
  for (int row = 1; row <= shownRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      const int index = (row - 1) * Screen::kColumns + (column - 1);
      const bool due = overwritten_[index] && screen.WrittenAt(row, column) > overwrittenAt_;
      if (cellsKnown_ && !due && sent_[index] == cell) continue;
      MoveTo(body, screen, row, column);
      PutCell(body, cell, row, column);
    }
  }
  cellsKnown_ = true;

  if (body.size() > kHideCursorAbove && cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
  out += body;

  const int visible = screen.CursorVisible() ? 1 : 0;
  const int row = std::min(screen.CursorRow(), shownRows);
  const int column = screen.CursorRawColumn();
  if (visible == 1 && (!shapeKnown_ || !(shape_ == screen.Shape()))) {
    CursorStyle(out, screen.Shape());
    shape_ = screen.Shape();
    shapeKnown_ = true;
  }
  if (row_ != row || column_ != column) {
    out += CursorTo(row, column);
    row_ = row;
    column_ = column;
  }
  if (visible != cursorVisible_) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = visible;
  }
  return out;
}

}  // namespace orivane
