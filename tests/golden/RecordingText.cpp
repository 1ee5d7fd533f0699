/*
 * Turns raw bytes, tones, the final screen and a directory's files into lines of plain text that
 * can be compared and read. Nothing is kept between calls: the functions either return one string
 * or append to the caller's list, so the order of the calls is the order of the text. Raw bytes,
 * whether sent to the terminal or read from a file, go through the same quoting, while the screen
 * is written row by row as glyphs and hex digits. Equal input must give equal text, which is why
 * directory entries are sorted first.
 */
#include "golden/RecordingText.h"

#include <algorithm>
#include <cstdio>

#include "cp437/Cp437.h"
#include "support/Files.h"

namespace orivane::support {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the UTF-8 character at the front of `bytes` when it is one from U+00A1 up,
// else 0.
std::size_t ShownCharacter(std::string_view bytes) {
  // Reads the first byte unchecked, so `bytes` must not be empty.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t codePoint = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    codePoint = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    codePoint = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  // Each further byte must look like 10xxxxxx and adds six bits: e2 96 88 gives 0x2, then 0x96,
  // then 0x2588.
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xc0u) != 0x80u) return 0;
    codePoint = codePoint << 6 | (next & 0x3fu);
  }
  // Indexed by length: the smallest code point that needs that many bytes. A smaller one is an
  // overlong form and is refused, as are surrogates and anything past U+10FFFF.
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = codePoint >= shortest[length] && codePoint <= 0x10ffff &&
                     !(codePoint >= 0xd800 && codePoint <= 0xdfff);
  return valid && codePoint >= 0xa1 ? length : 0;
}

// A cursor move to a row: CSI digits H or CSI digits;digits H, at the front of `bytes`.
bool StartsWithCursorMove(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.substr(0, 2) != "\x1b[") return false;
  std::size_t i = 2;
  bool digit = false;
  for (; i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'); ++i) {
    digit = digit || bytes[i] != ';';
  }
  // At least one digit is needed, so a bare CSI H does not count as a move to a row.
  return digit && i < bytes.size() && bytes[i] == 'H';
}

std::string Row(int row, std::string_view cells) {
  char label[8];
  std::snprintf(label, sizeof label, "%2d|", row);
  return label + std::string(cells) + "|";
}

// Only the low four bits count, so a whole byte may be passed to get its second digit.
char HexDigit(int value) { return kHex[value & 15]; }

}  // namespace

std::string Quoted(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // Tried before the escapes. When it gives 0, only this one byte is escaped and the next is
    // looked at afresh: c3 28 comes out as \xc3 and then an opening parenthesis.
    if (const std::size_t length = ShownCharacter(bytes.substr(i))) {
      out += bytes.substr(i, length);
      i += length;
      continue;
    }
    switch (byte) {
      case 0x1b:
        out += "\\e";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        if (byte >= 0x20 && byte < 0x7f) {
          out += static_cast<char>(byte);
        } else {
          out += "\\x";
          out += HexDigit(byte >> 4);
          out += HexDigit(byte);
        }
    }
    ++i;
  }
  return out + "\"";
}

void AddBytes(std::vector<std::string>& lines, std::string_view label, std::string_view bytes) {
  lines.push_back(std::string(label) + ", " + std::to_string(bytes.size()) + " bytes:");
  std::size_t start = 0;
  // Starts at 1 so that a move at the very front makes no empty line, and runs to the size itself
  // so that the last stretch is written too. Empty `bytes` leave just the label line.
  for (std::size_t i = 1; i <= bytes.size(); ++i) {
    if (i == bytes.size() || StartsWithCursorMove(bytes.substr(i))) {
      lines.push_back("  " + Quoted(bytes.substr(start, i - start)));
      start = i;
    }
  }
}

std::string ToneLine(const Tone& tone) {
  char line[64];
  // Up to nine significant digits without trailing zeros: 440 and 0.25 give "tone 440 Hz, 0.25 s".
  std::snprintf(line, sizeof line, "tone %.9g Hz, %.9g s", tone.frequency, tone.seconds);
  return line;
}

void AddScreen(std::vector<std::string>& lines, const Screen& screen) {
  lines.push_back("screen:");
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string glyphs;
    // Where char is signed, the cast keeps bytes from 0x80 up at 128 to 255.
    for (const char byte : screen.RowBytes(row))
      glyphs += Cp437ToUtf8(static_cast<std::uint8_t>(byte));
    lines.push_back(Row(row, glyphs));
  }

  lines.push_back("bytes that are not printable ASCII (row: column=byte in hex):");
  bool any = false;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string line;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const std::uint8_t byte = screen.At(row, column).byte;
      if (byte >= 0x20 && byte < 0x7f) continue;
      // Byte 0x82 in column 5 adds " 5=82".
      line += " " + std::to_string(column) + "=" + HexDigit(byte >> 4) + HexDigit(byte);
    }
    if (line.empty()) continue;
    char label[8];
    std::snprintf(label, sizeof label, "%2d:", row);
    lines.push_back(label + line);
    any = true;
  }
  if (!any) lines.push_back("  (none)");

  lines.push_back("foreground:");
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string digits;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      digits += HexDigit(screen.At(row, column).foreground);
    }
    lines.push_back(Row(row, digits));
  }
  lines.push_back("background (8 added where the cell blinks):");
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string digits;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      // A blinking cell on background 1 reads 9. The digit is unambiguous only while backgrounds
      // stay within 0 to 7.
      digits += HexDigit(cell.background + (cell.blink ? 8 : 0));
    }
    lines.push_back(Row(row, digits));
  }

  const CursorShape shape = screen.Shape();
  lines.push_back("cursor: row " + std::to_string(screen.CursorRow()) + ", column " +
                  std::to_string(screen.CursorRawColumn()) +
                  (screen.WrapPending() ? " with a wrap pending" : "") + ", " +
                  (screen.CursorVisible() ? "shown" : "hidden") + ", shape " +
                  std::to_string(shape.start) + "-" + std::to_string(shape.stop));
}

void AddDirectory(std::vector<std::string>& lines, const std::filesystem::path& directory) {
  std::vector<std::filesystem::directory_entry> entries(
      std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator{});
  // The iterator's order is unspecified, so without sorting the same files could give different
  // text.
  std::sort(entries.begin(), entries.end());
  if (entries.empty()) lines.push_back("  (none)");
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      lines.push_back(name + ": a directory");
      continue;
    }
    const std::string bytes = ReadFile(entry.path());
    lines.push_back(name + ", " + std::to_string(bytes.size()) + " bytes:");
    // Banner lines end with CR LF; whatever follows the last one is a line of its own.
    std::string previous;
    int repeats = 0;
    // Writes the run gathered so far. With no run yet it does nothing, so the first line of a file
    // does not bring out an empty one before it.
    auto flush = [&] {
      if (repeats == 0) return;
      lines.push_back("  " + Quoted(previous) +
                      (repeats > 1 ? " (" + std::to_string(repeats) + " times)" : ""));
    };
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      // The line keeps its CR LF, so a last line without one never counts as a repeat of the same
      // text with it. Two lines "##" and a closing 0x1a give "##\r\n" (2 times), then "\x1a".
      const std::size_t next = end == std::string::npos ? bytes.size() : end + 2;
      const std::string line = bytes.substr(start, next - start);
      if (repeats > 0 && line == previous) {
        ++repeats;
      } else {
        flush();
        previous = line;
        repeats = 1;
      }
      start = next;
    }
    // The last run has no different line after it to bring it out. For an empty file this writes
    // nothing.
    flush();
  }
}

}  // namespace orivane::support
