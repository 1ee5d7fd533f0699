#include "terminal/KeyDecoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "cp437/Cp437.h"
#include "terminal/PcKeys.h"

namespace orivane {

namespace {

constexpr char kEsc = '\x1b';
// One step of decoding from the front of the pending bytes.
struct Step {
  enum Kind { kIncomplete, kKey, kSwallow } kind = kIncomplete;
  std::size_t consumed = 0;
  Bytes key;  // for kKey; empty means a refused character
  std::optional<NamedKey> named;
  Modifiers modifiers;
};

Step Incomplete() { return Step{}; }
Step Swallow(std::size_t n) { return Step{Step::kSwallow, n, {}, {}, {}}; }
Step KeyStep(std::size_t n, Bytes key) { return Step{Step::kKey, n, std::move(key), {}, {}}; }
Step Named(std::size_t n, NamedKey key, Modifiers modifiers) {
  return Step{Step::kKey, n, {}, key, modifiers};
}

// CSI n ~ (xterm, VTE, PuTTY, the Linux console, rxvt with $ ^ @ instead of ~).
std::optional<NamedKey> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return NamedKey::kHome;
    case 2:
      return NamedKey::kInsert;
    case 3:
      return NamedKey::kDelete;
    case 4:
    case 8:
      return NamedKey::kEnd;
    case 5:
      return NamedKey::kPageUp;
    case 6:
      return NamedKey::kPageDown;
    case 11:
      return NamedKey::kF1;
    case 12:
      return NamedKey::kF2;
    case 13:
      return NamedKey::kF3;
    case 14:
      return NamedKey::kF4;
    case 15:
      return NamedKey::kF5;
    case 17:
      return NamedKey::kF6;
    case 18:
      return NamedKey::kF7;
    case 19:
      return NamedKey::kF8;
    case 20:
      return NamedKey::kF9;
    case 21:
      return NamedKey::kF10;
    case 23:
      return NamedKey::kF11;
    case 24:
      return NamedKey::kF12;
    default:
      return std::nullopt;
  }
}

// rxvt and the Linux console send Shift+F3 to Shift+F10 as F13 to F20.
std::optional<NamedKey> ShiftedTildeKey(int n) {
  switch (n) {
    case 25:
      return NamedKey::kF3;
    case 26:
      return NamedKey::kF4;
    case 28:
      return NamedKey::kF5;
    case 29:
      return NamedKey::kF6;
    case 31:
      return NamedKey::kF7;
    case 32:
      return NamedKey::kF8;
    case 33:
      return NamedKey::kF9;
    case 34:
      return NamedKey::kF10;
    default:
      return std::nullopt;
  }
}

// The final letter of CSI and SS3 forms.
std::optional<NamedKey> LetterKey(char c) {
  switch (c) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'E':
    case 'G':
      return NamedKey::kCenter;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'P':
      return NamedKey::kF1;
    case 'Q':
      return NamedKey::kF2;
    case 'R':
      return NamedKey::kF3;
    case 'S':
      return NamedKey::kF4;
    case 'Z':
      return NamedKey::kBackTab;
    default:
      return std::nullopt;
  }
}

// rxvt: lower-case arrow letters, Shift after CSI and Ctrl after SS3.
std::optional<NamedKey> RxvtArrow(char c) {
  switch (c) {
    case 'a':
      return NamedKey::kUp;
    case 'b':
      return NamedKey::kDown;
    case 'c':
      return NamedKey::kRight;
    case 'd':
      return NamedKey::kLeft;
    default:
      return std::nullopt;
  }
}

// The numeric keypad in application mode (SS3 forms), as the characters its keys carry.
std::optional<char> KeypadCharacter(char c) {
  if (c >= 'p' && c <= 'y') return static_cast<char>('0' + (c - 'p'));
  switch (c) {
    case 'M':
      return '\r';
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return std::nullopt;
  }
}

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    std::string_view field = text.substr(start, end - start);
    field = field.substr(0, field.find(':'));  // kitty's sub-parameters are not needed
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    values.push_back(value);
    if (end >= text.size()) break;
    start = end + 1;
  }
  return values;
}

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// A UTF-8 character at the front; an invalid byte is refused on its own.
Step Utf8(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return KeyStep(1, {});
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return Incomplete();
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (!IsContinuation(b)) return KeyStep(i, {});
    value = (value << 6) | (b & 0x3F);
  }
  const auto byte = value >= 0x80 ? CodePointToCp437(value) : std::nullopt;
  return KeyStep(length, byte ? Bytes(1, static_cast<char>(*byte)) : Bytes{});
}

// kitty's CSI code ; modifiers u, for the keys it reports that way.
Step KittyKey(std::size_t n, int code, Modifiers modifiers) {
  switch (code) {
    case 27:
      return Named(n, NamedKey::kEscape, modifiers);
    case 13:
      return Named(n, NamedKey::kEnter, modifiers);
    case 9:
      return Named(n, NamedKey::kTab, modifiers);
    case 127:
    case 8:
      return Named(n, NamedKey::kBackspace, modifiers);
    default:
      break;
  }
  if (code >= 32 && code < 127) {
    const char c = static_cast<char>(code);
    if (modifiers.alt) {
      auto key = PcAltKeyFor(c);
      return key ? KeyStep(n, *key) : Swallow(n);
    }
    if (modifiers.ctrl) {
      if (c >= 'a' && c <= 'z') return KeyStep(n, Bytes(1, static_cast<char>(c - 'a' + 1)));
      return Swallow(n);
    }
    return KeyStep(n, Bytes(1, c));
  }
  if (code >= 128 && code < 0xE000) {
    if (auto byte = CodePointToCp437(static_cast<char32_t>(code))) {
      return KeyStep(n, Bytes(1, static_cast<char>(*byte)));
    }
    return KeyStep(n, {});
  }
  return Swallow(n);
}

// ESC [ ... : parameters, intermediates, one final byte.
Step Csi(std::string_view bytes) {
  if (bytes.size() < 3) return Incomplete();
  if (bytes[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A ... ESC [ [ E
    if (bytes.size() < 4) return Incomplete();
    const char c = bytes[3];
    if (c >= 'A' && c <= 'E') {
      return Named(4, static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + (c - 'A')), {});
    }
    return Swallow(4);
  }
  std::size_t i = 2;
  while (i < bytes.size()) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b >= 0x40 && b <= 0x7E) break;
    // rxvt ends Shift+key with $ where an intermediate byte would stand.
    if (b == '$' && i > 2 && bytes[i - 1] >= '0' && bytes[i - 1] <= '9') break;
    if (b < 0x20 || b > 0x7E) return Swallow(i);  // broken off by a control byte
    ++i;
  }
  if (i >= bytes.size()) return Incomplete();
  const std::size_t n = i + 1;
  const char final = bytes[i];
  const std::string_view body = bytes.substr(2, i - 2);
  if (!body.empty() && (body[0] < '0' || body[0] > ';')) return Swallow(n);  // private or odd
  if (body.find_first_not_of("0123456789;:") != std::string_view::npos) return Swallow(n);
  const std::vector<int> params = Parameters(body);
  const Modifiers modifiers = params.size() >= 2 ? ModifiersFromParameter(params[1]) : Modifiers{};
  switch (final) {
    case '~':
      if (auto key = TildeKey(params[0])) return Named(n, *key, modifiers);
      if (auto key = ShiftedTildeKey(params[0])) {
        Modifiers shifted = modifiers;
        shifted.shift = true;
        return Named(n, *key, shifted);
      }
      return Swallow(n);
    case '$':
    case '^':
    case '@': {
      Modifiers rxvt{final != '^', false, final != '$'};
      if (body.empty()) return Swallow(n);
      if (auto key = TildeKey(params[0])) return Named(n, *key, rxvt);
      if (auto key = ShiftedTildeKey(params[0])) {
        rxvt.shift = true;
        return Named(n, *key, rxvt);
      }
      return Swallow(n);
    }
    case 'u':
      if (body.empty()) return Swallow(n);
      return KittyKey(n, params[0], modifiers);
    default:
      break;
  }
  if (auto key = RxvtArrow(final); key && body.empty()) return Named(n, *key, {true, false, false});
  if (auto key = LetterKey(final)) {
    // F1-F4 and the grey keys take their modifiers as CSI 1 ; m letter.
    if (params.size() >= 2 || body.empty()) return Named(n, *key, modifiers);
    if (params.size() == 1 && params[0] <= 1) return Named(n, *key, {});
  }
  return Swallow(n);
}

// ESC O x, with an old xterm's modifier digit in between (ESC O 5 P).
Step Ss3(std::string_view bytes) {
  std::size_t i = 2;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
  if (i >= bytes.size()) return Incomplete();
  const char final = bytes[i];
  const std::size_t n = i + 1;
  const auto b = static_cast<std::uint8_t>(final);
  if (b < 0x40 || b > 0x7E) return Swallow(i);
  Modifiers modifiers;
  if (i > 2) {
    int value = 0;
    std::from_chars(bytes.data() + 2, bytes.data() + i, value);
    modifiers = ModifiersFromParameter(value);
  }
  if (auto key = RxvtArrow(final)) return Named(n, *key, {false, false, true});
  if (auto key = LetterKey(final); key && final != 'Z') return Named(n, *key, modifiers);
  if (auto c = KeypadCharacter(final)) return KeyStep(n, Bytes(1, *c));
  return Swallow(n);
}

// ESC followed by an ordinary byte: Alt with that key.
Step AltKey(std::string_view bytes, bool timedOut) {
  const auto b = static_cast<std::uint8_t>(bytes[1]);
  if (b >= 0x80) {  // Alt with a non-ASCII character: no PC form
    Step character = Utf8(bytes.substr(1));
    if (character.kind != Step::kIncomplete) return Swallow(1 + character.consumed);
    // Cut short, it is refused like any character cut short; waiting on would wait forever.
    return timedOut ? KeyStep(bytes.size(), {}) : character;
  }
  switch (b) {
    case 0x7F:
    case 0x08:
      return Named(2, NamedKey::kBackspace, {false, true, false});
    case 0x0D:
      return Named(2, NamedKey::kEnter, {false, true, false});
    case 0x09:
      return Named(2, NamedKey::kTab, {false, true, false});
    default:
      break;
  }
  if (b >= 0x20 && b < 0x7F) {
    auto key = PcAltKeyFor(static_cast<char>(b));
    return key ? KeyStep(2, *key) : Swallow(2);
  }
  return Swallow(2);
}

Step EscapeSequence(std::string_view bytes, bool timedOut);

// ESC ESC sequence: rxvt and PuTTY send Alt with a grey key that way.
Step AltSequence(std::string_view bytes, bool timedOut) {
  Step inner = EscapeSequence(bytes.substr(1), timedOut);
  if (inner.kind == Step::kKey && inner.named) {
    inner.modifiers.alt = true;
    ++inner.consumed;
    return inner;
  }
  if (inner.kind == Step::kIncomplete && !timedOut) return inner;
  return KeyStep(1, Bytes(1, kEsc));  // the first ESC was a key of its own
}

Step EscapeSequence(std::string_view bytes, bool timedOut) {
  if (bytes.size() < 2) return timedOut ? KeyStep(1, Bytes(1, kEsc)) : Incomplete();
  Step step;
  switch (bytes[1]) {
    case '[':
      step = Csi(bytes);
      break;
    case 'O':
      step = Ss3(bytes);
      break;
    case kEsc:
      return AltSequence(bytes, timedOut);
    default:
      return AltKey(bytes, timedOut);
  }
  if (step.kind == Step::kIncomplete && timedOut) {
    // ESC [ or ESC O and nothing more is Alt with that key; a longer fragment is noise.
    if (bytes.size() == 2) return AltKey(bytes, timedOut);
    return Swallow(bytes.size());
  }
  return step;
}

Step Plain(std::string_view bytes, bool timedOut) {
  const auto b = static_cast<std::uint8_t>(bytes[0]);
  if (b == kEsc) return EscapeSequence(bytes, timedOut);
  if (b == 0x7F || b == 0x08) return KeyStep(1, "\b");
  if (b == 0x00) return KeyStep(1, Bytes{'\0', '\x03'});  // Ctrl+2 on the PC: 0 3
  if (b < 0x80) return KeyStep(1, Bytes(1, static_cast<char>(b)));
  Step step = Utf8(bytes);
  if (step.kind == Step::kIncomplete && timedOut) return KeyStep(bytes.size(), {});
  return step;
}

}  // namespace

void KeyDecoder::AddSequence(std::string_view bytes, Bytes key) {
  if (bytes.empty()) return;
  extra_.emplace_back(std::string(bytes), std::move(key));
}

std::vector<Bytes> KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
  std::vector<Bytes> keys = Advance(now);
  if (bytes.empty()) return keys;
  pending_.append(bytes);
  lastArrival_ = now;
  // With no delay at all the wait is over as soon as the bytes are in; a deadline of `now` would
  // ask to be called back at a time that has already come.
  Decode(keys, escDelay_.count() <= 0);
  return keys;
}

std::vector<Bytes> KeyDecoder::Advance(Clock::time_point now) {
  std::vector<Bytes> keys;
  if (!pending_.empty() && now >= lastArrival_ + escDelay_) Decode(keys, true);
  return keys;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastArrival_ + escDelay_;
}

void KeyDecoder::Decode(std::vector<Bytes>& keys, bool timedOut) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    Step step = Plain(rest, timedOut);
    if (rest[0] == kEsc && !(step.kind == Step::kKey && step.named)) {
      // Not a sequence the built-in forms know: maybe one that terminfo named.
      const std::pair<std::string, Bytes>* match = nullptr;
      bool longer = false;
      for (const auto& entry : extra_) {
        if (rest.starts_with(entry.first)) {
          if (!match || entry.first.size() > match->first.size()) match = &entry;
        } else if (entry.first.starts_with(rest)) {
          longer = true;
        }
      }
      if (longer && !timedOut) break;
      if (match) {
        keys.push_back(match->second);
        at += match->first.size();
        continue;
      }
    }
    if (step.kind == Step::kIncomplete) break;
    at += step.consumed;
    if (step.kind == Step::kSwallow) continue;
    if (step.named) {
      if (auto key = PcKeyFor(*step.named, step.modifiers)) keys.push_back(std::move(*key));
    } else {
      keys.push_back(std::move(step.key));
    }
  }
  pending_.erase(0, at);
}

std::chrono::milliseconds EscDelayFromEnvironment(const char* value) {
  if (value == nullptr || *value == '\0') return KeyDecoder::kDefaultEscDelay;
  int ms = 0;
  const char* end = value + std::char_traits<char>::length(value);
  auto [ptr, error] = std::from_chars(value, end, ms);
  if (error != std::errc{} || ptr != end || ms < 0 || ms > 10000) {
    return KeyDecoder::kDefaultEscDelay;
  }
  return std::chrono::milliseconds(ms);
}

}  // namespace orivane
