#include "terminal/Terminfo.h"

#include <optional>
#include <string_view>

#include "terminal/PcKeys.h"
#include "terminal/TinfoLibrary.h"

namespace orivane {

namespace {

// The terminfo library's functions, once it is loaded (the entry's readers run only then).
const TinfoFunctions& Library() { return Tinfo().functions; }

// A terminal type's entry, loaded for the capability readers below while it is in scope: the one
// place that sets an entry up. `error` is setupterm's: -1 when no terminfo database is found.
class LoadedEntry {
 public:
  LoadedEntry(const char* term, int fd)
      : loaded_(term != nullptr && *term != '\0' && Tinfo().Loaded() &&
                Library().setupTerm(term, fd, &error_) == OK) {}
  ~LoadedEntry() {
    if (loaded_) Library().delCurTerm(Library().setCurTerm(nullptr));
  }
  LoadedEntry(const LoadedEntry&) = delete;
  LoadedEntry& operator=(const LoadedEntry&) = delete;

  bool Loaded() const { return loaded_; }
  int Error() const { return error_; }

 private:
  int error_ = 0;
  bool loaded_;
};

// The one reader of the loaded entry's string capabilities: null when it has none of that name.
const char* StringCapability(const char* name) {
  const char* value = Library().tigetStr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr says "not a string capability" so.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

// A string capability as bytes to send, its padding ($<5>, for terminals of long ago) left out;
// empty when the entry has none.
std::string CapabilityToSend(const char* name) {
  const char* value = StringCapability(name);
  std::string bytes = value != nullptr ? value : "";
  for (std::size_t at; (at = bytes.find("$<")) != std::string::npos;) {
    const std::size_t end = bytes.find('>', at);
    if (end == std::string::npos) break;
    bytes.erase(at, end + 1 - at);
  }
  return bytes;
}

bool FlagCapability(const char* name) { return Library().tigetFlag(name) > 0; }

int NumberCapability(const char* name) { return Library().tigetNum(name); }

// An extended capability some entries give as a flag, others as a number or a string.
bool AnyCapability(const char* name) {
  return FlagCapability(name) || NumberCapability(name) > 0 || StringCapability(name) != nullptr;
}

// Terminfo capabilities for keys: the key each one names, with its modifiers; the PC key they
// stand for is PcKeyFor's. In ncurses' extended names 5 is Ctrl and 3 is Alt (xterm's modifier
// parameters); kent is the keypad's Enter.
struct KeyCapability {
  const char* name;
  NamedKey key;
  Modifiers modifiers;
};

using enum NamedKey;

constexpr Modifiers kPlain{};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};

constexpr KeyCapability kKeyCapabilities[] = {
    {"kf1", kF1, kPlain},        {"kf2", kF2, kPlain},       {"kf3", kF3, kPlain},
    {"kf4", kF4, kPlain},        {"kf5", kF5, kPlain},       {"kf6", kF6, kPlain},
    {"kf7", kF7, kPlain},        {"kf8", kF8, kPlain},       {"kf9", kF9, kPlain},
    {"kf10", kF10, kPlain},      {"kf11", kF11, kPlain},     {"kf12", kF12, kPlain},
    {"khome", kHome, kPlain},    {"kend", kEnd, kPlain},     {"kpp", kPageUp, kPlain},
    {"knp", kPageDown, kPlain},  {"kich1", kInsert, kPlain}, {"kdch1", kDelete, kPlain},
    {"kcuu1", kUp, kPlain},      {"kcud1", kDown, kPlain},   {"kcub1", kLeft, kPlain},
    {"kcuf1", kRight, kPlain},   {"kcbt", kBackTab, kPlain}, {"kUP5", kUp, kCtrl},
    {"kDN5", kDown, kCtrl},      {"kLFT5", kLeft, kCtrl},    {"kRIT5", kRight, kCtrl},
    {"kHOM5", kHome, kCtrl},     {"kEND5", kEnd, kCtrl},     {"kPRV5", kPageUp, kCtrl},
    {"kNXT5", kPageDown, kCtrl}, {"kIC5", kInsert, kCtrl},   {"kDC5", kDelete, kCtrl},
    {"kUP3", kUp, kAlt},         {"kDN3", kDown, kAlt},      {"kLFT3", kLeft, kAlt},
    {"kRIT3", kRight, kAlt},     {"kHOM3", kHome, kAlt},     {"kEND3", kEnd, kAlt},
    {"kPRV3", kPageUp, kAlt},    {"kNXT3", kPageDown, kAlt}, {"kIC3", kInsert, kAlt},
    {"kDC3", kDelete, kAlt},     {"kent", kEnter, kPlain}};

// The keys of the loaded entry that a terminal sends as escape sequences, and their PC keys.
std::vector<std::pair<std::string, Bytes>> LoadedKeys() {
  std::vector<std::pair<std::string, Bytes>> keys;
  for (const KeyCapability& capability : kKeyCapabilities) {
    const char* sequence = StringCapability(capability.name);
    if (sequence == nullptr || sequence[0] != '\x1b') continue;
    if (std::optional<Bytes> key = PcKeyFor(capability.key, capability.modifiers)) {
      keys.emplace_back(sequence, std::move(*key));
    }
  }
  return keys;
}

// The line drawing of the loaded entry.
LineDrawing LoadedLineDrawing() {
  // U8: the terminal ignores the switch when it takes UTF-8 (the Linux console, screen, tmux).
  // It may take UTF-8 whatever the locale says, as under the C locale of a container, where the
  // switch would leave the letters standing for the lines.
  if (NumberCapability("U8") > 0) return {};
  LineDrawing drawing{CapabilityToSend("acsc"), CapabilityToSend("enacs"),
                      CapabilityToSend("smacs"), CapabilityToSend("rmacs")};
  if (drawing.enter.empty() || drawing.leave.empty()) return {};
  return drawing;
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

// Terminal types known to take the cursor's colour as OSC 12 although their entries name no Cs.
struct CursorColorType {
  std::string_view name;
  bool prefix;  // every type whose name starts with `name`
  bool resets;  // takes OSC 112, the terminal's own colour again
};

constexpr CursorColorType kCursorColorTypes[] = {
    {"xterm-kitty", false, true},
    {"alacritty", true, true},
    // rxvt-unicode has no reset: its colour is asked for and given back as it was.
    {"rxvt-unicode", true, false},
};

// The cursor's colour controls of the loaded entry: its Cs and Cr, or OSC 12 and OSC 112 where
// the type is known to take them.
CursorControls LoadedCursorControls(std::string_view term) {
  CursorControls controls;
  const std::string color(kRunCursorColor);
  if (const char* set = StringCapability("Cs")) {
    if (const char* withColor = Library().tiParm(set, color.c_str())) controls.colorSet = withColor;
    controls.colorReset = CapabilityToSend("Cr");
    return controls;
  }
  for (const CursorColorType& type : kCursorColorTypes) {
    if (type.prefix ? term.starts_with(type.name) : term == type.name) {
      controls.colorSet = "\x1b]12;" + color + "\x07";
      if (type.resets) controls.colorReset = "\x1b]112\x07";
    }
  }
  return controls;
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
  if (!Tinfo().Loaded()) {
    entry.problem = "the terminfo library cannot be loaded: " + Tinfo().problem;
    return entry;
  }
  const LoadedEntry loaded(term, fd);
  if (!loaded.Loaded()) {
    entry.problem = loaded.Error() == -1
                        ? "the terminfo database cannot be found"
                        : "the terminal type \"" + std::string(name) + "\" has no terminfo entry";
    return entry;
  }
  if (StringCapability("cup") == nullptr || FlagCapability("hc") || FlagCapability("gn")) {
    entry.problem =
        "the terminal type \"" + std::string(name) + "\" cannot move the cursor around the screen";
  } else {
    entry.usable = true;
    entry.traits.sixteenColors = NumberCapability("colors") >= 16;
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
    entry.keys = LoadedKeys();
    entry.lineDrawing = LoadedLineDrawing();
    if (!entry.traits.linuxConsole) entry.cursor = LoadedCursorControls(name);
  }
  return entry;
}

LineDrawing ReadLineDrawing(const char* term, int fd) {
  const LoadedEntry loaded(term, fd);
  return loaded.Loaded() ? LoadedLineDrawing() : LineDrawing{};
}

}  // namespace orivane
