#pragma once

#include "console/Console.h"
#include "cp437/Cp437Bytes.h"

namespace orivane {

// A foreground on a background; the border is always 0 on this screen.
struct TextColors {
  int foreground;
  int background;
};

inline constexpr TextColors kPlainText{7, 0};
inline constexpr TextColors kBrightText{15, 0};
inline constexpr TextColors kValueText{14, 0};      // the values of the settings summary
inline constexpr TextColors kNameFieldText{15, 4};  // the file-name field
inline constexpr TextColors kEntryLineText{15, 3};  // the banner text entry line
inline constexpr TextColors kTitleBarText{15, 1};   // the title bar
inline constexpr TextColors kProgressText{15, 4};   // the line of characters written so far
inline constexpr TextColors kAlarmText{15, 4};      // the abort and error messages

inline void SetTextColors(Console& console, TextColors colors) {
  console.SetColors(colors.foreground, colors.background, 0);
}

// Sets the colours and writes the text at the cursor; the colours stay set afterwards.
inline void WriteInColors(Console& console, TextColors colors, BytesView text) {
  SetTextColors(console, colors);
  console.WriteText(text);
}

}  // namespace orivane
