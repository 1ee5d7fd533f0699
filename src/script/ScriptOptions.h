#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charset/TerminalCharset.h"
#include "script/Result.h"

namespace orivane {

// What the scripting mode writes: text for the tools of the system (each cell the glyph the screen
// shows, in the locale's character set, LF line ends), the banner file as the interactive run
// writes it (code page 437, CR LF), or a picture of the banner.
enum class Format { kText, kBan, kPdf, kSvg, kPng };

bool IsPicture(Format format);

// The sheet a picture is drawn on, as --paper names it.
struct PaperChoice {
  bool strip = false;
  // Points; 0 for a strip as wide as the default paper.
  double width = 0;
  double length = 0;
  std::string name = {};  // as given, for messages
};

// The command line of the scripting mode, checked.
struct ScriptOptions {
  std::optional<std::uint8_t> fill;  // none: every letter built from its own character
  int scale = 1;
  bool scaleGiven = false;
  std::string output = "-";  // "-" is standard output
  bool outputGiven = false;  // -o said where, "-" included
  bool print = false;        // -p, or -d without -o
  std::optional<std::string> destination;
  // For the print job, over the destination's own options: --copies, then each --print-option.
  std::vector<std::pair<std::string, std::string>> jobOptions = {};
  bool listPrinters = false;
  std::optional<Format> format;      // none: chosen by where the banner goes
  std::vector<std::string> texts;    // none given: the text is read from standard input
  std::optional<PaperChoice> paper;  // none: the system's default paper
  int dpi = 96;
  bool dpiGiven = false;
  std::optional<bool> solid;  // none: solid where the fill is a block or a shade
  bool fit = false;
  std::optional<std::string> from;  // a banner file to draw instead of a text
  std::optional<std::string> font;  // none: our own font, with the console fonts behind it
  bool listFonts = false;
  bool help = false;
  bool version = false;
  // Options set aside, in words to warn of: with -p alone the printer's queue chooses what the
  // banner is printed as, so what only some formats take cannot be checked against one.
  std::vector<std::string> setAside;
};

// Reads the options with getopt_long, the GNU way: options and TEXT in any order, `--` ends the
// options, long options may be shortened while they stay unambiguous. `charset` is what the fill
// character is written in. argv may be permuted, as getopt_long does. A failure is a usage error:
// among others an option the chosen format does not take, and a name -o gives whose suffix is a
// format this program does not write.
Result<ScriptOptions> ParseScriptOptions(int argc, char** argv, const TerminalCharset& charset);

// What the banner is written as: what --format says, else by where it goes: a file named NAME.BAN
// (the suffix in any case) is a banner file, NAME.PDF, NAME.SVG and NAME.PNG those pictures,
// anything else, standard output included, is text.
Format OutputFormat(const ScriptOptions& options);

}  // namespace orivane
