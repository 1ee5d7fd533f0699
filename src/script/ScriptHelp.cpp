#include "script/ScriptHelp.h"

#include "version/Version.h"

namespace orivane {

std::string HelpText() {
  return "Usage: orivane [OPTION]... [TEXT]...\n"
         "Write TEXT as a banner: every character a large 8x8 letter, turned so that the\n"
         "text runs down the page: as text in the locale's character set, or as the\n"
         "banner file the interactive run writes (code page 437, CR LF).\n"
         "\n"
         "The TEXT arguments are joined by one blank. With no TEXT, standard input is read\n"
         "to its end; each line end but the last becomes one blank. Text longer than 32767\n"
         "bytes is refused.\n"
         "\n"
         "  -f, --fill=CHAR         build every letter from CHAR (default: each letter\n"
         "                          from its own character)\n"
         "  -s, --scale=1|2|3       24, 48 or 72 characters wide (default 1)\n"
         "  -o, --output=FILE       write the banner to FILE, created or emptied; - is\n"
         "                          standard output (the default)\n"
         "      --format=text|ban   text: each character as the screen shows it, in the\n"
         "                          locale's set, LF line ends; ban: the banner file\n"
         "                          (default: ban for a FILE named *.ban in any case,\n"
         "                          else text); pdf, svg or png: a picture (also for\n"
         "                          *.pdf, *.svg, *.png)\n"
         "      --paper=PAPER       a4, letter, legal, a3, ... or strip[:WIDTH]\n"
         "      --dpi=N             a PNG's dots an inch, 10 to 1200 (default 96)\n"
         "      --solid, --no-solid  ink at the glyphs' dots, or glyph by glyph\n"
         "      --fit               letters as wide as the printable width\n"
         "      --from=NAME         draw the banner file NAME as a picture\n"
         "  -p, --print             hand the banner to the print spooler (lp), as\n"
         "                          orivane-comspec does: as a PDF where the printer's\n"
         "                          driver takes one, else (and with --format=text) as\n"
         "                          text; nothing goes to standard output unless -o\n"
         "                          says so\n"
         "  -d, --destination=PRINTER  the printer for --print (lp -d)\n"

         "      --help              show this help and exit\n"
         "      --version           show the version and exit\n"
         "\n"
         "Ways of starting:\n"
         "  orivane                 on a terminal: the interactive run\n"
         "  orivane [OPTION]... [TEXT]...  any argument: a banner from the command line\n"
         "  ... | orivane           standard input not a terminal: the banner of what it\n"
         "                          reads\n"
         "\n"
         "Exit status: 0 done, 1 a failure (a file, the disk, the spooler, the text), 2 a\n"
         "wrong command line.\n"
         "\n"
         "Environment:\n"
         "  LC_ALL, LC_CTYPE, LANG  the character set text and CHAR are read in (UTF-8\n"
         "                          under the C locale) and text is written in (ASCII\n"
         "                          under the C locale)\n"
         "  ORIVANE_CHARSET         a character set to use instead of the locale's\n"
         "  LPDEST, PRINTER         the printer --print uses when -d does not name one\n"         "  ORIVANE_PRINT_AS        pdf (the default) or text: what --print sends\n"
         "  TMPDIR                  where --print keeps its passing files\n"
         "  PAPERSIZE               a picture's default paper (else /etc/papersize)\n"
         "  ORIVANE_SOUND           interactive run: auto, alsa, bell or off\n"
         "  ESCDELAY                interactive run: milliseconds a lone ESC waits\n"
         "  COMSPEC                 interactive run: the command interpreter that prints\n"
         "                          (default orivane-comspec beside orivane)\n"
         "\n"
         "Examples:\n"
         "  orivane -s 2 -f '#' HELLO > hello.txt\n"
         "  orivane -s 2 -f '#' -o HELLO.BAN HELLO\n"
         "  orivane -s 3 -o hello.pdf HELLO\n"
         "  echo 'Happy birthday' | orivane -p\n";
}

std::string VersionText() {
  return "orivane (Orivane) " + std::string(kVersion) +
         "\n"
         "License: MIT <https://opensource.org/license/mit>\n";
}

}  // namespace orivane
