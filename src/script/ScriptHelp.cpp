/*
 * Builds the texts for --help and --version as whole strings, each ending in a newline; nothing is
 * printed here. The help is one fixed literal, so the choices, ranges and defaults it states are
 * copies of what ScriptOptions.cpp parses, such as 10 to 1200 for --dpi, and must change along
 * with it.
 */
#include "script/ScriptHelp.h"

#include "version/Version.h"

namespace orivane {

// The text is 22 lines, which leaves two of the 24 rows for a shell prompt. A new option has
// little room, so related ones share a line, as --copies and --print-option do.
std::string HelpText() {
  // One screen of an 80x24 terminal: every option once, the rest in the manual.
  return "Usage: orivane [OPTION]... [TEXT]...  TEXT, or standard input, as a banner\n"
         "  or:  orivane                       on a terminal: the interactive run\n"
         "\n"
         "  -f, --fill=CHAR        build every letter from CHAR (default: from itself)\n"
         "  -s, --scale=1|2|3      24, 48 or 72 characters wide (default 1)\n"
         "  -o, --output=FILE      write to FILE (default -, standard output)\n"
         "      --format=FORMAT    text, ban, pdf, svg or png (default: by FILE's suffix)\n"
         "      --paper=PAPER      a4, letter, ..., strip[:WIDTH] (default: the system's)\n"
         "      --solid, --no-solid  a picture's dots as solid ink, or glyph by glyph\n"
         "      --fit              a picture's letters as wide as the paper takes\n"
         "      --dpi=N            a PNG's dots an inch, 10 to 1200 (default 96)\n"
         "      --from=FILE        draw the banner file FILE as a picture\n"
         "      --font=FONT        every letter from FONT (--list-fonts: those installed)\n"
         "  -p, --print            print the banner, as the printer takes it best\n"
         "  -d, --destination=PRINTER  print there; with -o, lay FILE out for it\n"
         "      --copies=N, --print-option=NAME=VALUE  for the print job (man orivane)\n"
         "      --list-printers    list the printers, one a line, and exit\n"
         "  -h, --help, --version  show this help, or the version, and exit\n"
         "\n"
         "Examples: orivane -s 2 -f '#' HELLO > hello.txt\n"
         "          orivane -s 3 -o hello.pdf 'Happy birthday'\n"
         "The options, the environment (ENVIRONMENT) and exit status: man orivane\n";
}

std::string VersionText() {
  // Converting each constant to std::string gives every + a string on one side; two plain literals
  // could not be joined this way.
  return "orivane (Orivane) " + std::string(kVersion) + "\n" + std::string(kCopyright) +
         "\n"
         "License: MIT <https://opensource.org/license/mit>\n";
}

}  // namespace orivane
