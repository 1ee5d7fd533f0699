#include "terminal/KeyDecoder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "cp437/Cp437.h"
#include "terminal/PcKeys.h"
#include "utf8/Utf8.h"

namespace orivane {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
// One step of decoding from the front of the pending bytes.
struct Step {
  // kSkip: the start of a string or sequence too long to keep, swallowed; the rest of it is to
  // follow, and `skip` says what it is.
  enum Kind { kIncomplete, kKey, kSwallow, kReply, kSkip } kind = kIncomplete;
  std::size_t consumed = 0;
  Bytes key;  // for kKey; empty means a refused character
  std::optional<NamedKey> named;
  Modifiers modifiers;
  TerminalReply reply{};                                       // for kReply
  KeyDecoder::Skipping skip = KeyDecoder::Skipping::kNothing;  // for kSkip
};

Step Incomplete() { return Step{}; }
Step Swallow(std::size_t n) { return Step{Step::kSwallow, n, {}, {}, {}}; }
Step KeyStep(std::size_t n, Bytes key) { return Step{Step::kKey, n, std::move(key), {}, {}}; }
Step Named(std::size_t n, NamedKey key, Modifiers modifiers) {
  return Step{Step::kKey, n, {}, key, modifiers};
}
Step ReplyStep(std::size_t n, TerminalReply::Kind kind, std::string_view body) {
  return Step{Step::kReply, n, {}, {}, {}, TerminalReply{kind, std::string(body)}};
}
using Skipping = KeyDecoder::Skipping;
Step SkipStep(std::size_t n, Skipping skipping) {
  return Step{Step::kSkip, n, {}, {}, {}, {}, skipping};
}

// The front of bytes that can only be a terminal's reply, once more than its opening is there:
// a control string (ESC P), an operating system command (ESC ]), device attributes (ESC [ ? and
// ESC [ >). No key sends these; ESC P and ESC ] alone are Alt with a key.
bool ReplyBegun(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[0] != kEsc) return false;
  if (bytes[1] == 'P' || bytes[1] == ']') return true;
  return bytes[1] == '[' && (bytes[2] == '?' || bytes[2] == '>');
}

// A table of the forms a terminal sends: one row each, what it sends and what that means.
template <typename From, typename To>
struct Form {
  From from;
  To to;
};

template <typename From, typename To, std::size_t N>
constexpr std::optional<To> Lookup(const Form<From, To> (&forms)[N],
                                   std::type_identity_t<From> from) {
  for (const Form<From, To>& form : forms) {
    if (form.from == from) return form.to;
  }
  return std::nullopt;
}

using NumberForm = Form<int, NamedKey>;
using LetterForm = Form<char, NamedKey>;
using enum NamedKey;

// CSI n ~: xterm, VTE, kitty, PuTTY and the Linux console; rxvt ends the same numbers with $ ^ @
// for its modifiers. Home and End are 1 and 4 on PuTTY and the Linux console (a VT220's Find and
// Select), 7 and 8 on rxvt; F1 to F4 are 11 to 14 on rxvt and PuTTY, and kitty sends F3 as 13.
constexpr NumberForm kTildeForms[] = {
    {1, kHome},     {7, kHome}, {2, kInsert}, {3, kDelete}, {4, kEnd},  {8, kEnd},  {5, kPageUp},
    {6, kPageDown}, {11, kF1},  {12, kF2},    {13, kF3},    {14, kF4},  {15, kF5},  {17, kF6},
    {18, kF7},      {19, kF8},  {20, kF9},    {21, kF10},   {23, kF11}, {24, kF12},
};

// rxvt and the Linux console send Shift+F3 to Shift+F10 as F13 to F20.
constexpr NumberForm kShiftedTildeForms[] = {
    {25, kF3}, {26, kF4}, {28, kF5}, {29, kF6}, {31, kF7}, {32, kF8}, {33, kF9}, {34, kF10},
};

// rxvt's endings of the tilde numbers, which stand for its modifiers.
constexpr Form<char, Modifiers> kRxvtEndings[] = {
    {'$', {.shift = true}},
    {'^', {.ctrl = true}},
    {'@', {.shift = true, .ctrl = true}},
};

// The final letter of CSI and SS3 forms: ESC [ A, ESC O A, ESC [ 1 ; 5 A.
constexpr LetterForm kLetterForms[] = {
    {'A', kUp},   {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'E', kCenter}, {'G', kCenter},
    {'H', kHome}, {'F', kEnd},  {'P', kF1},    {'Q', kF2},   {'R', kF3},     {'S', kF4},
};

// Final letters only after CSI: SS3 Z is no key.
constexpr LetterForm kCsiOnlyLetterForms[] = {
    {'Z', kBackTab},
};

// rxvt's arrows in lower case: Shift after CSI (ESC [ a), Ctrl after SS3 (ESC O a).
constexpr LetterForm kRxvtArrows[] = {
    {'a', kUp},
    {'b', kDown},
    {'c', kRight},
    {'d', kLeft},
};

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
constexpr LetterForm kLinuxConsoleForms[] = {
    {'A', kF1}, {'B', kF2}, {'C', kF3}, {'D', kF4}, {'E', kF5},
};

// The numeric keypad in application mode (SS3 forms), as the characters its keys carry.
constexpr Form<char, char> kKeypadForms[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},  {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'M', '\r'}, {'j', '*'},
    {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},  {'X', '='},
};

// Forms that give the key as its code point, with xterm's modifier parameter beside it.
struct CodedForm {
  char final;
  int lead;  // the first parameter, which marks the form; kAnyLead where it is the code itself
  std::size_t codeAt, modifiersAt;
};
constexpr int kAnyLead = -1;

constexpr CodedForm kCodedForms[] = {
    // kitty, and xterm with formatOtherKeys set: CSI code ; modifiers u
    {'u', kAnyLead, 0, 1},
    // xterm with modifyOtherKeys set (at level 2 for Ctrl or Alt with any character key, so
    // ESC [ 27 ; 5 ; 97 ~ is Ctrl+a): CSI 27 ; modifiers ; code ~
    {'~', 27, 2, 1},
};

// The codes of the coded forms that are keys, not characters.
constexpr NumberForm kCodedKeys[] = {
    {27, kEscape}, {13, kEnter}, {9, kTab}, {127, kBackspace}, {8, kBackspace},
};

// ESC and a control byte: Alt with the key that sends it.
constexpr LetterForm kAltControlForms[] = {
    {'\x7f', kBackspace},
    {'\b', kBackspace},
    {'\r', kEnter},
    {'\t', kTab},
};

std::optional<NamedKey> CsiLetter(char c) {
  if (auto key = Lookup(kLetterForms, c)) return key;
  return Lookup(kCsiOnlyLetterForms, c);
}

const CodedForm* FindCodedForm(char final, const std::vector<int>& params) {
  for (const CodedForm& form : kCodedForms) {
    if (form.final == final && params.size() > form.codeAt &&
        (form.lead == kAnyLead || params[0] == form.lead)) {
      return &form;
    }
  }
  return nullptr;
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

// A character at the front, in the terminal's set, as its code page 437 byte; an invalid byte is
// refused on its own.
Step Character(std::string_view bytes, const TerminalCharset& charset) {
  const Utf8Character character = charset.Decode(bytes);
  if (character.kind == Utf8Character::kIncomplete) return Incomplete();
  if (character.kind == Utf8Character::kInvalid) return KeyStep(character.length, {});
  // Below 0x80 it is a longer form of an ASCII byte, which no terminal types that way.
  const auto byte =
      character.codePoint >= 0x80 ? CodePointToCp437(character.codePoint) : std::nullopt;
  return KeyStep(character.length, byte ? Bytes(1, static_cast<char>(*byte)) : Bytes{});
}

// A key given as its code point (kitty, xterm's other keys).
Step CodedKey(std::size_t n, int code, Modifiers modifiers) {
  if (auto key = Lookup(kCodedKeys, code)) return Named(n, *key, modifiers);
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

// CSI n ~ and rxvt's CSI n $ ^ @: the number names the key.
Step TildeKey(std::size_t n, int number, Modifiers modifiers) {
  if (auto key = Lookup(kTildeForms, number)) return Named(n, *key, modifiers);
  if (auto key = Lookup(kShiftedTildeForms, number)) {
    modifiers.shift = true;
    return Named(n, *key, modifiers);
  }
  return Swallow(n);
}

// ESC [ ... : parameters, intermediates, one final byte.
Step Csi(std::string_view bytes) {
  if (bytes.size() < 3) return Incomplete();
  if (bytes[2] == '[') {
    if (bytes.size() < 4) return Incomplete();
    if (auto key = Lookup(kLinuxConsoleForms, bytes[3])) return Named(4, *key, {});
    return Swallow(4);
  }
  std::size_t i = 2;
  while (i < bytes.size()) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b >= 0x40 && b <= 0x7E) break;
    // rxvt ends Shift+key with $ where an intermediate byte would stand; in a reply ($y) it is
    // an intermediate.
    if (b == '$' && i > 2 && bytes[i - 1] >= '0' && bytes[i - 1] <= '9' && bytes[2] != '?') break;
    if (b < 0x20 || b > 0x7E) return Swallow(i);  // broken off by a control byte
    if (i - 2 >= KeyDecoder::kLongestSequence) return SkipStep(i, Skipping::kSequence);
    ++i;
  }
  if (i >= bytes.size()) return Incomplete();
  const std::size_t n = i + 1;
  const char final = bytes[i];
  const std::string_view body = bytes.substr(2, i - 2);
  if (final == 'c' && body.starts_with('?')) {
    return ReplyStep(n, TerminalReply::kDeviceAttributes, body);
  }
  if (!body.empty() && (body[0] < '0' || body[0] > ';')) return Swallow(n);  // private or odd
  if (body.find_first_not_of("0123456789;:") != std::string_view::npos) return Swallow(n);
  const std::vector<int> params = Parameters(body);
  const auto modifiersAt = [&](std::size_t at) {
    return at < params.size() ? ModifiersFromParameter(params[at]) : Modifiers{};
  };
  if (const CodedForm* form = body.empty() ? nullptr : FindCodedForm(final, params)) {
    return CodedKey(n, params[form->codeAt], modifiersAt(form->modifiersAt));
  }
  if (final == '~') return TildeKey(n, params[0], modifiersAt(1));
  if (auto rxvt = Lookup(kRxvtEndings, final)) {
    return body.empty() ? Swallow(n) : TildeKey(n, params[0], *rxvt);
  }
  if (auto key = Lookup(kRxvtArrows, final); key && body.empty()) {
    return Named(n, *key, {.shift = true});
  }
  if (auto key = CsiLetter(final)) {
    // F1-F4 and the grey keys take their modifiers as CSI 1 ; m letter.
    if (params.size() >= 2 || body.empty()) return Named(n, *key, modifiersAt(1));
    if (params.size() == 1 && params[0] <= 1) return Named(n, *key, {});
  }
  return Swallow(n);
}

// ESC O x, with an old xterm's modifier digit in between (ESC O 5 P).
Step Ss3(std::string_view bytes) {
  std::size_t i = 2;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    if (i - 2 >= KeyDecoder::kLongestSequence) return SkipStep(i, Skipping::kSequence);
    ++i;
  }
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
  if (auto key = Lookup(kRxvtArrows, final)) return Named(n, *key, {.ctrl = true});
  if (auto key = Lookup(kLetterForms, final)) return Named(n, *key, modifiers);
  if (auto c = Lookup(kKeypadForms, final)) return KeyStep(n, Bytes(1, *c));
  return Swallow(n);
}

// ESC followed by an ordinary byte: Alt with that key.
Step AltKey(std::string_view bytes, bool timedOut, const TerminalCharset& charset) {
  const auto b = static_cast<std::uint8_t>(bytes[1]);
  if (b >= 0x80) {  // Alt with a non-ASCII character: no PC form
    Step character = Character(bytes.substr(1), charset);
    if (character.kind != Step::kIncomplete) return Swallow(1 + character.consumed);
    // Cut short, it is refused like any character cut short; waiting on would wait forever.
    return timedOut ? KeyStep(bytes.size(), {}) : character;
  }
  if (auto key = Lookup(kAltControlForms, bytes[1])) return Named(2, *key, {.alt = true});
  if (b >= 0x20 && b < 0x7F) {
    auto key = PcAltKeyFor(static_cast<char>(b));
    return key ? KeyStep(2, *key) : Swallow(2);
  }
  return Swallow(2);
}

Step EscapeSequence(std::string_view bytes, bool timedOut, const TerminalCharset& charset);

// The body of ESC P ... ST and ESC ] ... ST (or BEL, as xterm also ends them). Outside the wait
// for the start's answers a control byte is the user's key breaking the string off. While the
// answers are awaited everything up to the terminator is the terminal's, and a string with a
// control byte in it was broken into and is thrown away whole.
Step StringBody(std::string_view bytes, bool timedOut, TerminalReply::Kind kind, bool awaited) {
  bool clean = true;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == kBel || (b == kEsc && i + 1 < bytes.size() && bytes[i + 1] == '\\')) {
      const std::size_t n = b == kBel ? i + 1 : i + 2;
      return clean ? ReplyStep(n, kind, bytes.substr(2, i - 2)) : Swallow(n);
    }
    if (b == kEsc) {
      if (i + 1 >= bytes.size()) break;
      return Swallow(i);  // broken off; the ESC begins anew
    }
    if (b < 0x20) {
      if (!awaited) return Swallow(i);  // broken off by the user's key
      clean = false;
    }
    if (i - 2 >= KeyDecoder::kLongestReply) {
      return SkipStep(i, awaited ? Skipping::kAwaitedString : Skipping::kString);
    }
  }
  // Cut short for longer than a reply waits: what came of it is noise.
  return timedOut ? Swallow(bytes.size()) : Incomplete();
}

// A string begun outside the wait for answers: a reply, whole.
Step TerminalString(std::string_view bytes, bool timedOut, const TerminalCharset& charset,
                    TerminalReply::Kind kind) {
  if (bytes.size() < 3) return timedOut ? AltKey(bytes, timedOut, charset) : Incomplete();
  return StringBody(bytes, timedOut, kind, false);
}

// ESC [ ? and ESC [ > begun while the answers were awaited: up to the final byte.
Step AwaitedSequence(std::string_view bytes, bool timedOut) {
  bool clean = true;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b >= 0x40 && b <= 0x7E) {
      if (clean && b == 'c' && bytes[2] == '?') {
        return ReplyStep(i + 1, TerminalReply::kDeviceAttributes, bytes.substr(2, i - 2));
      }
      return Swallow(i + 1);
    }
    if (b == kEsc) return Swallow(i);
    if (b < 0x20 || b > 0x7E) clean = false;
    if (i - 2 >= KeyDecoder::kLongestSequence) return SkipStep(i, Skipping::kAwaitedSequence);
  }
  return timedOut ? Swallow(bytes.size()) : Incomplete();
}

// Whether `bytes` begin what, while the answers are awaited, is taken for a reply: ESC P, ESC ],
// ESC [ ? and ESC [ >, and ESC [ until the byte after it tells.
bool AwaitedReplyBegins(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != kEsc) return false;
  if (bytes[1] == 'P' || bytes[1] == ']') return true;
  if (bytes[1] != '[') return false;
  return bytes.size() < 3 || bytes[2] == '?' || bytes[2] == '>';
}

Step AwaitedReply(std::string_view bytes, bool timedOut, const TerminalCharset& charset);

// ESC ESC sequence: rxvt and PuTTY send Alt with a grey key that way.
Step AltSequence(std::string_view bytes, bool timedOut, const TerminalCharset& charset) {
  Step inner = EscapeSequence(bytes.substr(1), timedOut, charset);
  if (inner.kind == Step::kKey && inner.named) {
    inner.modifiers.alt = true;
    ++inner.consumed;
    return inner;
  }
  if (inner.kind == Step::kIncomplete && !timedOut) return inner;
  // One too long to keep is noise, the ESC before it too.
  if (inner.kind == Step::kSkip && inner.skip == Skipping::kSequence) {
    ++inner.consumed;
    return inner;
  }
  return KeyStep(1, Bytes(1, kEsc));  // the first ESC was a key of its own
}

Step EscapeSequence(std::string_view bytes, bool timedOut, const TerminalCharset& charset) {
  if (bytes.size() < 2) return timedOut ? KeyStep(1, Bytes(1, kEsc)) : Incomplete();
  Step step;
  switch (bytes[1]) {
    case '[':
      step = Csi(bytes);
      break;
    case 'O':
      step = Ss3(bytes);
      break;
    case 'P':
      return TerminalString(bytes, timedOut, charset, TerminalReply::kControlString);
    case ']':
      return TerminalString(bytes, timedOut, charset, TerminalReply::kOperatingSystem);
    case kEsc:
      return AltSequence(bytes, timedOut, charset);
    default:
      return AltKey(bytes, timedOut, charset);
  }
  if (step.kind == Step::kIncomplete && timedOut) {
    // ESC [ or ESC O and nothing more is Alt with that key; a longer fragment is noise.
    if (bytes.size() == 2) return AltKey(bytes, timedOut, charset);
    return Swallow(bytes.size());
  }
  return step;
}

Step Plain(std::string_view bytes, bool timedOut, const TerminalCharset& charset) {
  const auto b = static_cast<std::uint8_t>(bytes[0]);
  if (b == kEsc) return EscapeSequence(bytes, timedOut, charset);
  if (b == 0x7F || b == 0x08) return KeyStep(1, "\b");
  if (b == 0x00) return KeyStep(1, Bytes{'\0', '\x03'});  // Ctrl+2 on the PC: 0 3
  if (b < 0x80) return KeyStep(1, Bytes(1, static_cast<char>(b)));
  Step step = Character(bytes, charset);
  if (step.kind == Step::kIncomplete && timedOut) return KeyStep(bytes.size(), {});
  return step;
}

Step AwaitedReply(std::string_view bytes, bool timedOut, const TerminalCharset& charset) {
  if (bytes[1] == 'P') return StringBody(bytes, timedOut, TerminalReply::kControlString, true);
  if (bytes[1] == ']') return StringBody(bytes, timedOut, TerminalReply::kOperatingSystem, true);
  // ESC [ alone for so long is Alt with [, as ever.
  if (bytes.size() < 3) return timedOut ? Plain(bytes, timedOut, charset) : Incomplete();
  return AwaitedSequence(bytes, timedOut);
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
  // With no delay at all the wait is over as soon as the bytes are in (a deadline of `now` would
  // ask to be called back at a time that has already come); a reply begun still waits.
  Decode(keys, now);
  return keys;
}

std::vector<Bytes> KeyDecoder::Advance(Clock::time_point now) {
  std::vector<Bytes> keys;
  if (const auto deadline = Deadline(); deadline && now >= *deadline) {
    if (pending_.empty()) {
      skipping_ = Skipping::kNothing;  // what is left of it is not coming
    } else {
      Decode(keys, now);
    }
  }
  return keys;
}

bool KeyDecoder::AwaitedFront(std::string_view front) const {
  return (awaiting_ || frontAwaited_) && AwaitedReplyBegins(front);
}

bool KeyDecoder::InAwaitedReply() const {
  if (skipping_ == Skipping::kAwaitedString || skipping_ == Skipping::kAwaitedSequence) {
    return true;
  }
  return AwaitedFront(pending_);
}

std::chrono::milliseconds KeyDecoder::DelayFor(std::string_view front) const {
  switch (skipping_) {
    case Skipping::kAwaitedString:
    case Skipping::kAwaitedSequence:
      return std::max(kAwaitedReplySilence, escDelay_);
    case Skipping::kString:
      return std::max(kReplyDelay, escDelay_);
    case Skipping::kSequence:
      return escDelay_;
    case Skipping::kNothing:
      break;
  }
  if (AwaitedFront(front)) return std::max(kAwaitedReplySilence, escDelay_);
  if (ReplyBegun(front)) return std::max(kReplyDelay, escDelay_);
  return escDelay_;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (pending_.empty() && skipping_ == Skipping::kNothing) return std::nullopt;
  return lastArrival_ + DelayFor(pending_);
}

std::vector<TerminalReply> KeyDecoder::TakeReplies() { return std::exchange(replies_, {}); }

std::size_t KeyDecoder::Skip(std::string_view rest, bool timedOut) {
  const Skipping skipping = std::exchange(skipping_, Skipping::kNothing);
  const bool awaited =
      skipping == Skipping::kAwaitedString || skipping == Skipping::kAwaitedSequence;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(rest[i]);
    if (skipping == Skipping::kSequence || skipping == Skipping::kAwaitedSequence) {
      // Parameters and intermediates go on; the final byte ends it. A control byte breaks a
      // key's sequence off, but is part of a reply's.
      if (b >= 0x40 && b <= 0x7E) return i + 1;
      if (b == kEsc || (!awaited && (b < 0x20 || b > 0x3F))) return i;
      continue;
    }
    if (b == kBel) return i + 1;
    if (b == kEsc) {
      if (i + 1 >= rest.size() && !timedOut) {  // its backslash may be on the way
        skipping_ = skipping;
        return i;
      }
      if (i + 1 >= rest.size()) return i + 1;
      return rest[i + 1] == '\\' ? i + 2 : i;
    }
    if (b < 0x20 && !awaited) return i;
  }
  // Past its time the rest of it is not coming (with no delay for keys, at once).
  if (!timedOut) skipping_ = skipping;
  return rest.size();
}

void KeyDecoder::Decode(std::vector<Bytes>& keys, Clock::time_point now) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    const bool timedOut = now >= lastArrival_ + DelayFor(rest);
    if (skipping_ != Skipping::kNothing) {
      at += Skip(rest, timedOut);
      if (skipping_ != Skipping::kNothing) break;
      continue;
    }
    const bool awaited = AwaitedFront(rest);
    Step step = awaited ? AwaitedReply(rest, timedOut, charset_) : Plain(rest, timedOut, charset_);
    if (!awaited && rest[0] == kEsc && !(step.kind == Step::kKey && step.named)) {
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
        frontAwaited_ = false;
        keys.push_back(match->second);
        at += match->first.size();
        continue;
      }
    }
    if (step.kind == Step::kIncomplete) {
      // Begun while the answers were awaited, it stays the terminal's after the wait.
      frontAwaited_ = awaited;
      break;
    }
    frontAwaited_ = false;
    at += step.consumed;
    if (step.kind == Step::kSwallow) continue;
    if (step.kind == Step::kSkip) {
      skipping_ = step.skip;
      continue;
    }
    if (step.kind == Step::kReply) {
      if (replies_.size() < kMostReplies) replies_.push_back(std::move(step.reply));
      continue;
    }
    if (step.named) {
      if (auto key = PcKeyFor(*step.named, step.modifiers)) keys.push_back(std::move(*key));
    } else {
      keys.push_back(std::move(step.key));
    }
  }
  pending_.erase(0, at);
}

}  // namespace orivane
