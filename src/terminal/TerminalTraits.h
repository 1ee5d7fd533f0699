#pragma once

#include <string>

namespace orivane {

// How the cursor's shape can be set on this terminal.
enum class CursorStyleControl {
  kNone,
  kDecscusr,     // CSI n SP q (xterm and most emulators)
  kLinuxConsole  // CSI ? n c
};

// What the terminfo entry of TERM tells the painter.
struct TerminalTraits {
  bool sixteenColors = true;  // SGR 90-97; otherwise bright foregrounds are drawn bold
  CursorStyleControl cursorStyle = CursorStyleControl::kDecscusr;
  bool linuxConsole = false;  // bell pitch and length can be set
};

}  // namespace orivane
