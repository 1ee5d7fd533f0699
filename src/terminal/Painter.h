#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "charset/TerminalCharset.h"
#include "console/Cell.h"
#include "console/Screen.h"
#include "terminal/TerminalTraits.h"

namespace orivane {

// Brings a terminal to show the screen model. It remembers what it last sent, so a frame holds only
// the cells that changed, with the colour changes and cursor moves between them kept short. Output
// is ECMA-48 with explicit colours everywhere, so a light terminal theme still shows the black PC
// screen. Autowrap must be off (StartSequence): writing column 80 then never scrolls the terminal.
// The model sits in the top-left corner of a larger window; the rest of the window is the PC's
// border, black, and is cleared whenever the model is cleared or repainted in full.
class Painter {
 public:
  // Cells are shown in `charset`, the terminal's character set.
  Painter(const TerminalTraits& traits, CursorShape normalShape, TerminalCharset charset = {});

  // The window's size; a change means the next frame repaints everything.
  void SetWindowSize(int rows, int columns);
  // The terminal's contents are unknown (after a suspend, say): the next frame repaints everything.
  void Invalidate();
  // A command wrote over the screen up to `revision`: what it left stays until the program writes
  // a cell again, and then that cell is sent even if the model holds what was sent before.
  void CommandWroteOver(std::uint64_t revision);

  // The bytes of one frame that show `screen`; empty when the terminal already shows it.
  std::string Frame(const Screen& screen);

  // Sent once at start: autowrap off, cursor hidden.
  static std::string StartSequence();
  // Lends the terminal out (to a system command, to the shell while stopped): attributes reset,
  // autowrap on, the cursor visible at the run's cursor in the terminal's normal shape.
  std::string Restore(const Screen& screen) const;
  // Gives the terminal back at the end of the run, as Restore does, but with the terminal's cursor
  // at column 1 of the row below the lowest row that shows anything (a character, or a background
  // other than black), so that the shell's prompt stands on a line of its own, wherever the run
  // left its cursor (a break in the middle of a row); where the run's cursor already stands at
  // column 1 of a row below that one, the prompt comes there. The rows below the lowest that shows
  // anything are erased in the terminal's own colours, where its own cursor shows. The model's
  // cursor is not moved.
  std::string GiveBack(const Screen& screen) const;
  // The same where no screen has been drawn yet: the cursor stays where it is.
  std::string RestoreWithoutCursor() const;
  // The bytes that give the cursor the terminal's normal shape back (DECSCUSR 0 or the Linux
  // console's default until told); nothing: the run leaves the cursor's shape alone.
  void SetShapeGiveBack(std::optional<std::string> bytes) { shapeGiveBack_ = std::move(bytes); }

  bool WindowTooSmall() const {
    return rows_ < Screen::kScrollBottom || columns_ < Screen::kColumns;
  }
  int ShownRows() const { return rows_ < Screen::kRows ? rows_ : Screen::kRows; }

 private:
  struct Pen {
    int foreground = -1;  // -1: unknown
    int background = -1;
    bool blink = false;
  };

  // The cursor and the colours in force are unknown.
  void ForgetCursorAndPen();
  void FrameTooSmall(std::string& out);
  void ClearOutside(std::string& out);
  void MoveTo(std::string& out, const Screen& screen, int row, int column);
  void SetPen(std::string& out, const Cell& cell);
  void PutCell(std::string& out, const Cell& cell, int row, int column);
  void CursorStyle(std::string& out, CursorShape shape) const;
  std::string CursorTo(int row, int column) const;
  // Restore's bytes with the terminal's cursor put at (row, column); row may be one past the
  // window's last, where the window scrolls up to make it.
  // `erase`: bytes sent before the cursor goes there.
  std::string RestoreAt(int row, int column, const std::string& erase = {}) const;

  TerminalTraits traits_;
  CursorShape normalShape_;
  std::optional<std::string> shapeGiveBack_;
  TerminalCharset charset_;
  int rows_ = Screen::kRows;
  int columns_ = Screen::kColumns;

  // What the terminal shows, as far as we know.
  bool cellsKnown_ = false;
  std::array<Cell, std::size_t{Screen::kRows} * Screen::kColumns> sent_{};
  // Cells a command may have written over since revision overwrittenAt_.
  std::array<bool, std::size_t{Screen::kRows} * Screen::kColumns> overwritten_{};
  std::uint64_t overwrittenAt_ = 0;
  // The model's last clear that the window outside the model has been cleared for.
  std::uint64_t clearedAt_ = 0;
  Pen pen_;
  int row_ = 0;  // 0: position unknown
  int column_ = 0;
  int cursorVisible_ = -1;  // -1 unknown, 0 hidden, 1 shown
  bool shapeKnown_ = false;
  CursorShape shape_;
  bool tooSmallShown_ = false;
};

// PC colour numbers 0-7 to ANSI colour numbers (PC 1 blue is ANSI 4, PC 4 red is ANSI 1, ...).
int AnsiColor(int pcColor);

}  // namespace orivane
