// The painter in a terminal whose character set is not UTF-8: every cell goes out as one character
// of that set, so the screen keeps its columns, and a glyph the set has is shown as that glyph.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "charset/TerminalCharset.h"
#include "cp437/Cp437.h"
#include "cp437/Cp437Ascii.h"
#include "support/PtyScreen.h"
#include "terminal/Painter.h"
#include "terminal/Terminfo.h"

namespace orivane {
namespace {

using support::PtyScreen;

constexpr CursorShape kFoundShape{6, 7};

bool HasAnAction(int byte) {
  return byte == 7 || byte == 9 || (byte >= 10 && byte <= 13) || (byte >= 28 && byte <= 31);
}

// Every byte once, from row 1 on, within rows 1 to 4; the bytes the screen acts on are left out.
Screen EveryByte() {
  Screen screen{CursorState{1, 1, kFoundShape, true}};
  screen.SetColors(7, 0, 0);
  for (int byte = 0; byte < 256; ++byte) {
    if (!HasAnAction(byte)) screen.WriteBytes(Bytes(1, static_cast<char>(byte)));
  }
  return screen;
}

template <typename Check>
void ForEachPaintedByte(const Screen& screen, Check check) {
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      check(row, column, screen.At(row, column).byte);
    }
  }
}

// Paints `screen` in an ASCII `charset` onto `terminal`: not one byte of the frame may be beyond
// ASCII, line drawing included.
void PaintInAscii(const TerminalCharset& charset, const Screen& screen, PtyScreen& terminal) {
  Painter painter(TerminalTraits{}, kFoundShape, charset);
  const std::string frame = painter.Frame(screen);
  for (const char b : frame) ASSERT_LT(static_cast<unsigned char>(b), 0x80) << frame;
  terminal.Feed(Painter::StartSequence());
  terminal.Feed(frame);
}

// The C locale's set is ASCII. The tests run in the C locale (nothing here sets another), whose
// transliterations are no better than the stand-ins: every glyph is its stand-in.
TEST(PainterCharset, AsciiSendsNothingBeyondAsciiAndEveryCellIsItsStandIn) {
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  const auto ascii = TerminalCharset::Named("ANSI_X3.4-1968");
  ASSERT_TRUE(ascii.has_value());
  const Screen screen = EveryByte();
  PtyScreen terminal(25, 80);
  ASSERT_NO_FATAL_FAILURE(PaintInAscii(*ascii, screen, terminal));
  ForEachPaintedByte(screen, [&](int row, int column, std::uint8_t byte) {
    EXPECT_EQ(terminal.Text(row, column, 1), std::string(1, Cp437ToAscii(byte)))
        << "row " << row << " column " << column << ": byte " << int{byte};
  });
}

// The C locale on an xterm: the lines, the medium shade and a few signs are drawn with the
// terminal's line drawing, still in ASCII bytes, and the rest keep their stand-ins.
TEST(PainterCharset, AsciiDrawsLinesWithTheTerminalsLineDrawing) {
  const LineDrawing drawing = ReadLineDrawing("xterm-256color", -1);
  const auto ascii = TerminalCharset::Named("ANSI_X3.4-1968", drawing);
  ASSERT_TRUE(ascii.has_value());
  const Screen screen = EveryByte();
  PtyScreen terminal(25, 80);
  ASSERT_NO_FATAL_FAILURE(PaintInAscii(*ascii, screen, terminal));
  int drawn = 0;
  ForEachPaintedByte(screen, [&](int row, int column, std::uint8_t byte) {
    const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column) +
                              ": byte " + std::to_string(byte);
    if (drawing.Glyph(byte).empty()) {
      EXPECT_EQ(terminal.Text(row, column, 1), std::string(1, Cp437ToAscii(byte))) << where;
      return;
    }
    ++drawn;
    const char32_t glyph = Cp437ToCodePoint(byte);
    // The single lines are the VT100's own: the terminal shows the very glyph.
    const bool singleLine = glyph == U'\u2500' || glyph == U'\u2502' ||
                            (glyph >= U'\u250C' && glyph <= U'\u253C' && glyph % 4 == 0);
    if (singleLine) {
      EXPECT_EQ(terminal.Cp437(row, column), byte) << where;
    }
    EXPECT_GT(terminal.Cell(row, column).size(), 1u) << where << " is not drawn";
  });
  EXPECT_GE(drawn, 40) << "every line, corner, junction and crossing, single and double";
}

// A frame cut short inside a drawn glyph would leave the shell's text drawn as lines: giving the
// terminal back always leaves line drawing, where the set uses it.
TEST(PainterCharset, GivingTheTerminalBackLeavesLineDrawing) {
  const LineDrawing drawing = ReadLineDrawing("xterm-256color", -1);
  ASSERT_FALSE(drawing.leave.empty());
  const auto drawn = TerminalCharset::Named("ANSI_X3.4-1968", drawing);
  const auto plain = TerminalCharset::Named("ANSI_X3.4-1968");
  ASSERT_TRUE(drawn && plain);
  const Screen screen = EveryByte();
  const Painter drawingPainter(TerminalTraits{}, kFoundShape, *drawn);
  EXPECT_TRUE(drawingPainter.Restore(screen).starts_with(drawing.leave));
  EXPECT_TRUE(drawingPainter.RestoreWithoutCursor().starts_with(drawing.leave));
  const Painter plainPainter(TerminalTraits{}, kFoundShape, *plain);
  EXPECT_EQ(plainPainter.Restore(screen).find(drawing.leave), std::string::npos);
}

// What a Latin-1 terminal shows, through the UTF-8 that libvterm reads.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) out += support::Utf8(static_cast<unsigned char>(c));
  return out;
}

TEST(PainterCharset, Latin1ShowsTheGlyphsLatin1HasAsThemselves) {
  const auto latin1 = TerminalCharset::Named("ISO-8859-1");
  ASSERT_TRUE(latin1.has_value());
  Painter painter(TerminalTraits{}, kFoundShape, *latin1);
  const Screen screen = EveryByte();
  PtyScreen terminal(25, 80);
  terminal.Feed(Painter::StartSequence());
  terminal.Feed(Latin1ToUtf8(painter.Frame(screen)));
  int own = 0;
  ForEachPaintedByte(screen, [&](int row, int column, std::uint8_t byte) {
    const char32_t glyph = Cp437ToCodePoint(byte);
    if (glyph <= 0xFF) {
      ++own;
      EXPECT_EQ(terminal.Cp437(row, column), byte == 0 ? ' ' : byte)
          << "row " << row << " column " << column << ": byte " << int{byte};
    } else if (terminal.Cp437(row, column) != byte) {
      // Else the look-alike Latin-1 has, which is what typing it gives (o with a stroke for phi).
      EXPECT_EQ(terminal.Cell(row, column).size(), 1u)
          << "row " << row << " column " << column << ": byte " << int{byte}
          << " is not shown as ASCII";
    }
  });
  EXPECT_EQ(terminal.Cell(3, 68), "\u00F8") << "byte 237, phi, as Latin-1's o with a stroke";
  EXPECT_GT(own, 95 + 50) << "ASCII and the Latin-1 letters and signs of the upper half";
}

}  // namespace
}  // namespace orivane
