/*
 * Feeds bytes to a libvterm terminal and turns its callbacks and cells into values a test can
 * compare. The callbacks run inside Feed and record cursor properties, bells and the terminal's
 * answers; the answers pile up until TakeAnswers drains and filters them. Cells and the cursor's
 * position are read from libvterm on demand, with rows and columns shifted from its zero-based
 * counting. The probes write to the screen themselves, so they disturb what later reads see.
 */
#include "support/PtyScreen.h"

#include <vterm.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "cp437/Cp437.h"

namespace orivane::support {

namespace {

int OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  static_cast<PtyScreen*>(user)->SetProperty(static_cast<int>(prop), value);
  return 1;
}

int OnBell(void* user) {
  static_cast<PtyScreen*>(user)->Ring();
  return 1;
}

// The entries are matched by position to libvterm's struct, so a handler moved to another slot
// would be called for a different event.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, OnSetTermProp, OnBell, nullptr, nullptr, nullptr,
};

void OnOutput(const char* bytes, std::size_t length, void* user) {
  static_cast<PtyScreen*>(user)->Answer(std::string_view(bytes, length));
}

// Returning 0 tells libvterm that the sequence was not handled.
int OnOsc(const char* command, std::size_t length, void* user) {
  return static_cast<PtyScreen*>(user)->OperatingSystemCommand(std::string_view(command, length))
             ? 1
             : 0;
}

int OnCsi(const char* leader, const long* /*args*/, int argumentCount, const char* /*intermed*/,
          char command, void* user) {
  return static_cast<PtyScreen*>(user)->ControlSequence(leader, argumentCount, command) ? 1 : 0;
}

const VTermParserCallbacks kFallbacks = {
    nullptr, nullptr, nullptr, OnCsi, OnOsc, nullptr, nullptr,
};

// The kinds of answer a terminal gives, each of them ended by ESC \ (the device attributes by
// their final c).
enum class AnswerKind { kShape, kVersion, kColor, kAttributes };

// The version answer also begins with ESC P, so its longer prefix has to be tested before the
// general one.
AnswerKind KindOf(std::string_view answer) {
  if (answer.starts_with("\x1bP>|")) return AnswerKind::kVersion;
  if (answer.starts_with("\x1bP")) return AnswerKind::kShape;
  if (answer.starts_with("\x1b]")) return AnswerKind::kColor;
  return AnswerKind::kAttributes;
}

// Despite its name, kAll holds back the version answer; only kKitty lets that through.
bool Gives(PtyAnswers answers, AnswerKind kind) {
  switch (answers) {
    case PtyAnswers::kAll:
      return kind != AnswerKind::kVersion;
    case PtyAnswers::kKitty:
      return true;
    case PtyAnswers::kShapeAndAttributes:
      return kind == AnswerKind::kShape || kind == AnswerKind::kAttributes;
    case PtyAnswers::kColorAndAttributes:
      return kind == AnswerKind::kColor || kind == AnswerKind::kAttributes;
    case PtyAnswers::kDeviceAttributesOnly:
      return kind == AnswerKind::kAttributes;
    case PtyAnswers::kNothing:
      break;
  }
  return false;
}

// Keeps of `answers` the kinds a terminal of `kinds` gives.
std::string Answered(std::string_view answers, PtyAnswers kinds) {
  std::string kept;
  while (!answers.empty()) {
    const bool string = answers.starts_with("\x1bP") || answers.starts_with("\x1b]");
    // The search starts behind the two-byte introducer. Of ESC [?1;2c followed by ESC ]12;red ESC
    // \, the first answer ends after the c at index 6, so 7 bytes are taken, and the second ends
    // after its ESC \, 10 bytes on. Colour strings may contain a c themselves, which is why they
    // are not cut there. An answer without its terminator takes all that is left.
    std::size_t end = string ? answers.find("\x1b\\", 2) : answers.find_first_of("c", 2);
    end = end == std::string_view::npos ? answers.size() : end + (string ? 2 : 1);
    const std::string_view answer = answers.substr(0, end);
    if (Gives(kinds, KindOf(answer))) kept += answer;
    answers.remove_prefix(end);
  }
  return kept;
}

// ANSI colour index to PC colour number.
int PcColor(int ansi) {
  // ANSI numbers have red as bit 0 and blue as bit 2, PC numbers the reverse, so the table swaps
  // those bits. ANSI 9, bright red, gives kPc[1] + 8 = 12.
  constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPc[ansi & 7] + (ansi >= 8 ? 8 : 0);
}

int ColorNumber(const VTermColor& color, bool foreground) {
  // The default flag is tested first because libvterm sets it beside the colour's own kind; tested
  // later, a default colour could pass for another one. Palette entries from 16 up end as -2.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&color) && color.indexed.idx < 16) return PcColor(color.indexed.idx);
  return -2;
}

std::optional<PtyRgb> RgbOf(const VTermColor& color) {
  if (!VTERM_COLOR_IS_RGB(&color)) return std::nullopt;
  return PtyRgb{color.rgb.red, color.rgb.green, color.rgb.blue};
}

}  // namespace

// Each continuation byte carries six bits, and the first byte holds the rest with the length mark.
// U+2588 takes the three-byte branch and becomes E2 96 88.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

PtyScreen::PtyScreen(int rows, int columns)
    : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  if (vterm_ == nullptr) throw std::runtime_error("libvterm could not be started");
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &kFallbacks, this);
  vterm_output_set_callback(vterm_, OnOutput, this);
  // The reset comes after the callbacks are in place, so the cursor properties it sets are
  // reported to this object. libvterm holds on to `this` from here on, so the object must stay
  // where it is.
  vterm_screen_reset(screen_, 1);
}

bool PtyScreen::OperatingSystemCommand(std::string_view command) {
  if (command == "112") {
    cursorColor_ = kPtyDefaultCursorColor;
    return true;
  }
  if (!command.starts_with("12;")) return false;
  const std::string_view color = command.substr(3);
  if (color == "?") {
    // A colour that was set is answered with the text it was set with: after "12;red" the answer
    // holds "red". One never set, or reset by 112, is answered as black, since "default" is no
    // colour a program could read.
    answers_ += "\x1b]12;" +
                (cursorColor_ == kPtyDefaultCursorColor ? std::string("rgb:0000/0000/0000")
                                                        : cursorColor_) +
                "\x1b\\";
  } else {
    cursorColor_ = color;
  }
  return true;
}

bool PtyScreen::ControlSequence(const char* leader, int argumentCount, char command) {
  // The question is CSI > q with at most one argument, whose value is not looked at. Anything else
  // is left to libvterm as unhandled.
  if (leader == nullptr || std::string_view(leader) != ">" || command != 'q' || argumentCount > 1) {
    return false;
  }
  answers_ += std::string("\x1bP>|") + kPtyKittyVersion + "\x1b\\";
  return true;
}

std::string PtyScreen::TakeAnswers(PtyAnswers answers) {
  // The exchange empties the buffer before filtering, so answers dropped here are gone and do not
  // turn up in a later call that would allow them.
  return Answered(std::exchange(answers_, {}), answers);
}

PtyScreen::~PtyScreen() { vterm_free(vterm_); }

void PtyScreen::SetProperty(int property, const void* value) {
  const auto* v = static_cast<const VTermValue*>(value);
  switch (property) {
    case VTERM_PROP_CURSORVISIBLE:
      cursorVisible_ = v->boolean != 0;
      break;
    case VTERM_PROP_CURSORBLINK:
      cursorBlink_ = v->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      cursorShape_ = v->number == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? PtyCursorShape::kUnderline
                     : v->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? PtyCursorShape::kBar
                                                                    : PtyCursorShape::kBlock;
      break;
    default:
      break;
  }
}

void PtyScreen::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

// The stored size bounds the lookups in Cell, Contains and Row, so it has to change together with
// libvterm's.
void PtyScreen::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
}

// The attributes are reset first because erasing fills cells with the current background colour.
// The cursor stays where it is, but the pen remains at its defaults afterwards.
void PtyScreen::Wipe() { Feed("\x1b[0m\x1b[2J"); }

std::string PtyScreen::Cell(int row, int column) const {
  VTermScreenCell cell{};
  // A position off the screen reads like a cell never written, which lets Text run past the edge.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return {};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  std::string out;
  // A cell holds its base character and then any combining marks, ended by a zero unless the array
  // is full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    out += Utf8(cell.chars[i]);
  }
  return out;
}

int PtyScreen::Cp437(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // An unwritten cell counts as a blank, 32. Only the base character is looked up; combining marks
  // are ignored.
  const char32_t c = cell.chars[0] == 0 ? U' ' : cell.chars[0];
  if (c < 0x80) return static_cast<int>(c);
  const auto byte = CodePointToCp437(c);
  return byte ? *byte : -1;
}

// `length` counts cells, not bytes, so the result can be longer than that. On 80 columns, Text(1,
// 79, 4) gives the last two cells and two blanks.
std::string PtyScreen::Text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    const std::string cell = Cell(row, c);
    out += cell.empty() ? " " : cell;
  }
  return out;
}

std::string PtyScreen::Row(int row) const {
  std::string text = Text(row, 1, columns_);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool PtyScreen::Contains(std::string_view utf8) const {
  for (int row = 1; row <= rows_; ++row) {
    // Rows are searched one at a time, so text that wraps onto the next row is not found.
    if (Text(row, 1, columns_).find(utf8) != std::string::npos) return true;
  }
  return false;
}

PtyCellColors PtyScreen::Colors(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  PtyCellColors colors;
  colors.foreground = ColorNumber(cell.fg, true);
  colors.background = ColorNumber(cell.bg, false);
  colors.bold = cell.attrs.bold != 0;
  colors.blink = cell.attrs.blink != 0;
  // Bold with colour 4 becomes 12. The negative markers and colours already at 8 or above stay as
  // they are, and the background is never raised.
  if (colors.bold && colors.foreground >= 0 && colors.foreground < 8) colors.foreground += 8;
  return colors;
}

PtyCellRgb PtyScreen::Rgb(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return PtyCellRgb{RgbOf(cell.fg), RgbOf(cell.bg)};
}

int PtyScreen::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.row + 1;
}

int PtyScreen::CursorColumn() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return pos.col + 1;
}

bool PtyScreen::ProbeAutowrap() {
  const std::string row = std::to_string(rows_);
  // The blank put in column 1 first clears any B already there, which would otherwise look like a
  // wrap. On 25 by 80, A then goes to row 25, column 80, and a wrapping B scrolls the screen up by
  // one row.
  Feed("\x1b[" + row + "H \x1b[" + row + ";" + std::to_string(columns_) + "HAB");
  // With autowrap B lands in column 1 of a new last row; without it, B overwrites A.
  return Cell(rows_, 1) == "B";
}

PtyCellColors PtyScreen::ProbePen() {
  // The sequence only moves the cursor and sets no attributes, so the P takes on those the program
  // left in force. It overwrites the top left cell.
  Feed("\x1b[1;1HP");
  return Colors(1, 1);
}

}  // namespace orivane::support
