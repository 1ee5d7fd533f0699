#include "terminal/Terminfo.h"

#include <curses.h>
#include <term.h>

#include <string_view>

namespace orivane {

namespace {

// Terminfo capabilities for keys, and the PC key each one is.
struct KeyCapability {
  const char* name;
  unsigned char scanCode;  // 0 and this; 13 for the keypad's Enter
};

constexpr KeyCapability kKeyCapabilities[] = {
    {"kf1", 59},    {"kf2", 60},    {"kf3", 61},    {"kf4", 62},    {"kf5", 63},    {"kf6", 64},
    {"kf7", 65},    {"kf8", 66},    {"kf9", 67},    {"kf10", 68},   {"kf11", 133},  {"kf12", 134},
    {"khome", 71},  {"kend", 79},   {"kpp", 73},    {"knp", 81},    {"kich1", 82},  {"kdch1", 83},
    {"kcuu1", 72},  {"kcud1", 80},  {"kcub1", 75},  {"kcuf1", 77},  {"kcbt", 15},   {"kUP5", 141},
    {"kDN5", 145},  {"kLFT5", 115}, {"kRIT5", 116}, {"kHOM5", 119}, {"kEND5", 117}, {"kPRV5", 132},
    {"kNXT5", 118}, {"kIC5", 146},  {"kDC5", 147},  {"kUP3", 152},  {"kDN3", 160},  {"kLFT3", 155},
    {"kRIT3", 157}, {"kHOM3", 151}, {"kEND3", 159}, {"kPRV3", 153}, {"kNXT3", 161}, {"kIC3", 162},
    {"kDC3", 163},
};

const char* StringCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

// A string capability as bytes to send, its padding ($<5>, for terminals of long ago) left out.
std::string Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string bytes = value;
  for (std::size_t at; (at = bytes.find("$<")) != std::string::npos;) {
    const std::size_t end = bytes.find('>', at);
    if (end == std::string::npos) break;
    bytes.erase(at, end + 1 - at);
  }
  return bytes;
}

bool FlagCapability(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// An extended capability some entries give as a flag, others as a number or a string.
bool AnyCapability(const char* name) {
  return FlagCapability(name) || tigetnum(const_cast<char*>(name)) > 0 ||
         StringCapability(name) != nullptr;
}

// Terminal types that take DECSCUSR although their entries have no Ss: without this table their
// cursor would never change shape.
struct DecscusrType {
  std::string_view name;
  bool prefix;  // every type whose name starts with `name`
};

constexpr DecscusrType kDecscusrTypes[] = {
    // kitty sets TERM=xterm-kitty; it takes CSI n SP q, but the entry it ships names no Ss.
    {"xterm-kitty", false},
    // rxvt-unicode takes CSI n SP q; neither its rxvt-unicode entry nor rxvt-unicode-256color
    // names Ss.
    {"rxvt-unicode", true},
};

bool TakesDecscusr(std::string_view term) {
  for (const DecscusrType& type : kDecscusrTypes) {
    if (type.prefix ? term.starts_with(type.name) : term == type.name) return true;
  }
  return false;
}

// The two values of COLORTERM that emulators use to say they take 24-bit colour; any other names
// the emulator, not its colours.
bool SaysTrueColor(const char* colorTerm) {
  const std::string_view value = colorTerm != nullptr ? colorTerm : "";
  return value == "truecolor" || value == "24bit";
}

}  // namespace

TerminfoEntry ReadTerminfo(const char* term, const char* colorTerm, int fd) {
  TerminfoEntry entry;
  const std::string_view name = term != nullptr ? term : "";
  if (name.empty()) {
    entry.problem = "TERM is not set, so the terminal type is unknown";
    return entry;
  }
  int error = 0;
  if (setupterm(const_cast<char*>(term), fd, &error) != OK) {
    entry.problem = error == -1
                        ? "the terminfo database cannot be found"
                        : "the terminal type \"" + std::string(name) + "\" has no terminfo entry";
    return entry;
  }
  if (StringCapability("cup") == nullptr || FlagCapability("hc") || FlagCapability("gn")) {
    entry.problem =
        "the terminal type \"" + std::string(name) + "\" cannot move the cursor around the screen";
  } else {
    entry.usable = true;
    entry.traits.sixteenColors = tigetnum(const_cast<char*>("colors")) >= 16;
    // Tc is tmux's flag for 24-bit colour, RGB ncurses' (the direct-colour entries).
    entry.traits.trueColor =
        SaysTrueColor(colorTerm) || FlagCapability("Tc") || AnyCapability("RGB");
    entry.traits.backColorErase = FlagCapability("bce");
    entry.traits.linuxConsole = name == "linux" || name.starts_with("linux-");
    if (entry.traits.linuxConsole) {
      entry.traits.cursorStyle = CursorStyleControl::kLinuxConsole;
    } else if (StringCapability("Ss") != nullptr || TakesDecscusr(name)) {
      // DECSCUSR 0 is the user's own cursor in today's emulators; the entries' Se (often a steady
      // block) would override it.
      entry.traits.cursorStyle = CursorStyleControl::kDecscusr;
    } else {
      entry.traits.cursorStyle = CursorStyleControl::kNone;
    }
    for (const KeyCapability& capability : kKeyCapabilities) {
      const char* sequence = StringCapability(capability.name);
      if (sequence == nullptr || sequence[0] != '\x1b') continue;
      entry.keys.emplace_back(sequence, Bytes{'\0', static_cast<char>(capability.scanCode)});
    }
    if (const char* enter = StringCapability("kent"); enter != nullptr && enter[0] == '\x1b') {
      entry.keys.emplace_back(enter, "\r");
    }
  }
  del_curterm(cur_term);
  return entry;
}

LineDrawing ReadLineDrawing(const char* term, int fd) {
  if (term == nullptr || *term == '\0') return {};
  int error = 0;
  if (setupterm(const_cast<char*>(term), fd, &error) != OK) return {};
  // U8: the terminal ignores the switch when it takes UTF-8 (the Linux console, screen, tmux).
  // It may take UTF-8 whatever the locale says, as under the C locale of a container, where the
  // switch would leave the letters standing for the lines.
  if (tigetnum(const_cast<char*>("U8")) > 0) {
    del_curterm(cur_term);
    return {};
  }
  LineDrawing drawing{Capability("acsc"), Capability("enacs"), Capability("smacs"),
                      Capability("rmacs")};
  del_curterm(cur_term);
  if (drawing.enter.empty() || drawing.leave.empty()) return {};
  return drawing;
}

}  // namespace orivane
