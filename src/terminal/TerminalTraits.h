#pragma once

#include <string>

namespace orivane {

// How the cursor's shape can be set on this terminal.
enum class CursorStyleControl {
  kNone,
  kDecscusr,     // CSI n SP q (xterm and most emulators)
  kLinuxConsole  // CSI ? n c
};

// What the terminfo entry of TERM, and COLORTERM, tell the painter.
struct TerminalTraits {
  bool sixteenColors = true;  // SGR 90-97; otherwise bright foregrounds are drawn bold
  // SGR 38;2 and 48;2 with red, green and blue: the PC's own palette instead of the terminal's.
  bool trueColor = false;
  // Erasing fills with the background colour in force (terminfo's bce); otherwise with the
  // terminal's default colours, so black must be written as blanks.
  bool backColorErase = true;
  CursorStyleControl cursorStyle = CursorStyleControl::kDecscusr;
  bool linuxConsole = false;  // bell pitch and length can be set
};

}  // namespace orivane
