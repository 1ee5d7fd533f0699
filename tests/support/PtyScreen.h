#pragma once

// An independent terminal emulator (libvterm) to judge what a program sent to its terminal by
// its effect: feed it the bytes, then read back cells, colours and the cursor. PtySession feeds it
// from a pseudo-terminal; painter tests feed it directly.
//
//   orivane::support::PtyScreen screen(25, 80);
//   screen.Feed(bytes);
//   EXPECT_EQ(screen.Text(1, 1, 14), " ORIVANE  v1.2");
//   EXPECT_EQ(screen.Colors(1, 1).foreground, 15);   // PC colour numbers
//
// Rows and columns count from 1, like the program's screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace orivane::support {

// A cell's look, in PC colour numbers where the terminal used one of the 16 ANSI colours.
struct PtyCellColors {
  int foreground = -1;  // 0-15; -1 for the terminal's default colour, -2 for another colour
  int background = -1;  // 0-15 (bright backgrounds are not used by the program), -1, -2
  bool bold = false;
  bool blink = false;
  bool operator==(const PtyCellColors&) const = default;
};

// A colour given by its red, green and blue (SGR 38;2 and 48;2).
struct PtyRgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const PtyRgb&) const = default;
};

// A cell's colours where they were given by red, green and blue; nothing for a palette colour or
// the terminal's default.
struct PtyCellRgb {
  std::optional<PtyRgb> foreground;
  std::optional<PtyRgb> background;
  bool operator==(const PtyCellRgb&) const = default;
};

enum class PtyCursorShape { kBlock, kUnderline, kBar };

// What the emulator answers when the program asks about the terminal: libvterm's own answers
// (the device attributes, DECRQSS) and the cursor's colour (OSC 12 ; ?), which the screen here
// answers itself; those and a name for itself (XTVERSION), as kitty gives it; the device
// attributes and one of the other two; only the device attributes (a terminal that knows no
// other question); or nothing at all.
enum class PtyAnswers {
  kAll,
  kKitty,
  kShapeAndAttributes,
  kColorAndAttributes,
  kDeviceAttributesOnly,
  kNothing
};

// What kitty calls itself when asked (XTVERSION).
inline constexpr const char* kPtyKittyVersion = "kitty(0.26.5)";

// The cursor's colour of a terminal whose colour no one has set.
inline constexpr const char* kPtyDefaultCursorColor = "default";

class PtyScreen {
 public:
  PtyScreen(int rows, int columns);
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  void Feed(std::string_view bytes);
  // What the emulator has answered since the last call, as `answers` lets it; for the program.
  std::string TakeAnswers(PtyAnswers answers);
  void Resize(int rows, int columns);
  // Blanks the emulator's screen without telling the program: a later full repaint shows.
  void Wipe();

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // The character of a cell as UTF-8 ("" for a cell never written).
  std::string Cell(int row, int column) const;
  // The code page 437 byte whose glyph the cell shows; -1 when none does.
  int Cp437(int row, int column) const;
  // `length` cells from (row, column) as UTF-8, unwritten cells as blanks.
  std::string Text(int row, int column, int length) const;
  // The whole row, trailing blanks dropped.
  std::string Row(int row) const;
  bool Contains(std::string_view utf8) const;
  // Bright foregrounds drawn as bold + colour 0-7 count as 8-15.
  PtyCellColors Colors(int row, int column) const;
  PtyCellRgb Rgb(int row, int column) const;

  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursorVisible_; }
  PtyCursorShape CursorShape() const { return cursorShape_; }
  bool CursorBlinks() const { return cursorBlink_; }
  // As OSC 12 set it last ("rgb:ff/ff/ff"), kPtyDefaultCursorColor after OSC 112 or none.
  const std::string& CursorColor() const { return cursorColor_; }
  // Times the bell has rung (BEL as a control of its own, not as the end of a string).
  int Bells() const { return bells_; }

  // Probes whether autowrap is on by writing past the last column of the last row (this changes
  // the screen: read everything else first).
  bool ProbeAutowrap();
  // Probes the attributes in force: the colours of a character written now.
  PtyCellColors ProbePen();

  // libvterm's callbacks; public only for the C callback tables.
  void SetProperty(int property, const void* value);
  void Ring() { ++bells_; }
  void Answer(std::string_view bytes) { answers_.append(bytes); }
  // An OSC libvterm does not know itself; true when it is the cursor's colour.
  bool OperatingSystemCommand(std::string_view command);
  // A CSI libvterm does not know itself; true when it is the question for the terminal's name.
  bool ControlSequence(const char* leader, int argumentCount, char command);

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  bool cursorVisible_ = true;
  PtyCursorShape cursorShape_ = PtyCursorShape::kBlock;
  bool cursorBlink_ = true;
  std::string cursorColor_ = kPtyDefaultCursorColor;
  int bells_ = 0;
  std::string answers_;  // not yet taken
};

// UTF-8 of one code point.
std::string Utf8(char32_t codePoint);

}  // namespace orivane::support
