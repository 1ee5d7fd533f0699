#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/Screen.h"
#include "console/ToneSink.h"

namespace orivane::support {

// The pieces of a recording's text. A recording is read in review, so bytes are written the way
// C writes them between double quotes: printable ASCII as itself, \e for ESC, \r \n \t \\ \", and
// \xNN (always two digits) for every other byte, except that a whole UTF-8 character from U+00A1
// up stays as it is, so the glyphs the painter sends can be seen.
std::string Quoted(std::string_view bytes);

// `label, N bytes:` and the bytes quoted on the lines below it, a line break before every cursor
// move to a row (CSI row H, CSI row;column H), so a frame reads one stretch of screen a line.
void AddBytes(std::vector<std::string>& lines, std::string_view label, std::string_view bytes);

std::string ToneLine(const Tone& tone);

// The screen: its characters (each byte's code page 437 glyph), the bytes that are not printable
// ASCII with their columns, the foreground and background colours as one hex digit a cell (the
// background plus 8 where the cell blinks, as the PC's attribute byte has it), and the cursor.
void AddScreen(std::vector<std::string>& lines, const Screen& screen);

// What `directory` holds, by name: each file's size and bytes, a line of the file a line (runs of
// the same line once, with their count), and any directory by its name.
void AddDirectory(std::vector<std::string>& lines, const std::filesystem::path& directory);

}  // namespace orivane::support
