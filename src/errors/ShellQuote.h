#pragma once

#include <string>
#include <string_view>

namespace orivane {

// Whether a name with nothing in it a shell would read otherwise is shown bare (a file name at
// the head of a message: `x.ban: Permission denied`) or quoted all the same (a value inside a
// sentence: `invalid scale '4'`).
enum class Quoting { kWhenNeeded, kAlways };

// A name or value the user gave, as a message shows it: the way the GNU utilities show file
// names (ls --quoting-style=shell-escape, or shell-escape-always for Quoting::kAlways), so no
// control character of it ever reaches the terminal and what is shown can be typed back into a
// shell. The text is read as UTF-8. A name that needs quoting is put in single quotes, or in
// double quotes when it holds a single quote and nothing a double quote would not keep as it is.
// Control characters (C0, DEL, C1, the line and paragraph separators) and bytes that are not
// UTF-8 are written as escapes of the $'...' form between the quoted pieces: $'\n', $'\033',
// $'\302\233'. Every other character stays as typed.
std::string ShellQuoted(std::string_view text, Quoting quoting = Quoting::kWhenNeeded);

}  // namespace orivane
