/*
 * Feeds KeyDecoder the bytes a terminal sends, at made-up times, and checks the PC keys and
 * terminal replies that come out. Feed returns the keys that are certain at once; what only time
 * can settle, such as a lone Esc, comes out of Advance, and Deadline tells when to call it.
 * Replies gather inside the decoder until TakeReplies fetches them, and AwaitReplies changes how
 * bytes inside a reply are judged. Tables of cases drive most of the tests, with a new decoder for
 * each case, and nothing sleeps, because time is just a number handed in.
 */
#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace orivane {
namespace {

using std::chrono::milliseconds;
using Clock = KeyDecoder::Clock;

// A key without a character is two bytes on the PC, a NUL and then its code: Scan(59), which is
// F1, is NUL and `;`.
Bytes Scan(int code) { return Bytes{'\0', static_cast<char>(code)}; }
// One byte of code page 437; Byte(130) is the letter é. The cast is needed because char may be
// signed.
Bytes Byte(int value) { return Bytes(1, static_cast<char>(value)); }
// An empty key still takes its place in the list, which tells a refused character from a sequence
// that is dropped and leaves no entry at all.
const Bytes kRefused;  // a character without a code page 437 glyph

struct Chunk {
  // Milliseconds after the start of the case, not after the chunk before, so they must not
  // decrease from chunk to chunk.
  int atMs;
  std::string bytes;
};

struct DecodeCase {
  const char* name;
  std::vector<Chunk> chunks;
  int advanceToMs;  // -1: no time passes after the last chunk
  std::vector<Bytes> keys;
  // Rows that leave this out get UTF-8. ANSI_X3.4-1968 in the table of other sets is the name
  // glibc gives to the C locale's ASCII.
  const char* charset = "UTF-8";  // the terminal's character set
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

// Advance is not called between chunks, so Feed itself has to notice that a delay ran out before
// its bytes came. With Esc at 0 and `x` at 30 it must return Esc and `x`, while `x` at 20 makes it
// Alt+X.
std::vector<Bytes> Decode(const DecodeCase& c) {
  std::optional<TerminalCharset> charset = TerminalCharset::Named(c.charset);
  // ADD_FAILURE records the failure but does not leave the function, so the next line still needs
  // a character set to fall back on.
  if (!charset) ADD_FAILURE() << "no character set " << c.charset;
  KeyDecoder decoder(KeyDecoder::kDefaultEscDelay, charset.value_or(TerminalCharset()));
  const Clock::time_point start{};
  std::vector<Bytes> keys;
  for (const Chunk& chunk : c.chunks) {
    for (Bytes& key : decoder.Feed(chunk.bytes, start + milliseconds(chunk.atMs))) {
      keys.push_back(std::move(key));
    }
  }
  // Time passes only if the case asks for it; with -1 the keys must have come from Feed alone.
  if (c.advanceToMs >= 0) {
    for (Bytes& key : decoder.Advance(start + milliseconds(c.advanceToMs))) {
      keys.push_back(std::move(key));
    }
  }
  return keys;
}

class KeyDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, GivesPcKeys) { EXPECT_EQ(Decode(GetParam()), GetParam().keys); }

// Some literals are broken in two because a hex escape would swallow a following `a` as one more
// digit. In bad UTF-8 each byte is refused by itself: e0 81 81 gives three empty keys, as 81 may
// not follow e0 and cannot begin a character either. A good beginning that is cut short is refused
// once, so e2 98 gives one empty key when its time is up.
const DecodeCase kCharacters[] = {
    {"PrintableAscii", {{0, "aZ1 ~"}}, -1, {"a", "Z", "1", " ", "~"}},
    {"EnterTabLineFeed", {{0, "\r\t\n"}}, -1, {"\r", "\t", "\n"}},
    {"DelAndBsAreBackspace", {{0, "\x7f\b"}}, -1, {"\b", "\b"}},
    {"CtrlLetters", {{0, "\x01\x1a"}}, -1, {Byte(1), Byte(26)}},
    {"CtrlSpaceIsPcNulKey", {{0, std::string(1, '\0')}}, -1, {Scan(3)}},
    {"Utf8Latin", {{0, "\xc3\xa9\xc3\x84"}}, -1, {Byte(130), Byte(142)}},
    {"Utf8SymbolsOfTheControlRange", {{0, "\xe2\x98\xba\xe2\x8c\x82"}}, -1, {Byte(1), Byte(127)}},
    {"Utf8BoxDrawing", {{0, "\xe2\x96\x91\xe2\x96\x88"}}, -1, {Byte(176), Byte(219)}},
    {"Utf8WithoutCp437FormIsRefused",
     {{0,
       "\xe2\x82\xac"
       "a"}},
     -1,
     {kRefused, "a"}},
    {"InvalidUtf8ByteIsRefused",
     {{0,
       "\xff"
       "a"}},
     -1,
     {kRefused, "a"}},
    {"Utf8SplitAcrossReads", {{0, "\xc3"}, {5, "\xa9"}}, -1, {Byte(130)}},
    {"Utf8CutShortIsRefused", {{0, "\xe2\x98"}}, 30, {kRefused}},
    // Not UTF-8, each ill-formed part refused as any invalid byte is: an overlong "A", a
    // surrogate, a value past U+10FFFF.
    {"OverlongFormIsNotUtf8",
     {{0,
       "\xe0\x81\x81"
       "a"}},
     -1,
     {kRefused, kRefused, kRefused, "a"}},
    {"SurrogateIsNotUtf8",
     {{0,
       "\xed\xa0\x80"
       "a"}},
     -1,
     {kRefused, kRefused, kRefused, "a"}},
    {"PastTheLastCodePointIsNotUtf8",
     {{0,
       "\xf4\x90\x80\x80"
       "a"}},
     -1,
     {kRefused, kRefused, kRefused, kRefused, "a"}},
    // Known from its second byte: nothing waits for the rest.
    {"OverlongFormIsRefusedBeforeItsEnd", {{0, "\xe0\x80"}}, -1, {kRefused, kRefused}},
};
// Each table is an instantiation of its own, so its prefix keeps the test names apart and lets one
// group be run alone.
INSTANTIATE_TEST_SUITE_P(Characters, KeyDecoding, testing::ValuesIn(kCharacters),
                         [](const auto& instance) { return std::string(instance.param.name); });

// In a locale's other set a typed character is that set's; the C locale's has only ASCII.
const DecodeCase kOtherSets[] = {
    {"Latin1Letters", {{0, "\xe9\xc4\xb0"}}, -1, {Byte(130), Byte(142), Byte(248)}, "ISO-8859-1"},
    {"Latin1NoBreakSpace", {{0, "\xa0"}}, -1, {Byte(255)}, "ISO-8859-1"},
    {"Latin1WithoutCp437FormIsRefused",
     {{0,
       "\xa4"
       "a"}},
     -1,
     {kRefused, "a"},
     "ISO-8859-1"},
    {"Latin1AltWithLetterHasNoPcForm", {{0, "\x1b\xe9q"}}, -1, {"q"}, "ISO-8859-1"},
    {"Latin1UpperHalfIsNotUtf8", {{0, "\xc3\xa9"}}, -1, {kRefused, kRefused}, "ISO-8859-1"},
    {"KoiBoxDrawing", {{0, "\xa0\x80"}}, -1, {Byte(205), Byte(196)}, "KOI8-R"},
    {"AsciiRefusesEveryUpperByte",
     {{0,
       "\xe9\xc3\xa9"
       "a"}},
     -1,
     {kRefused, kRefused, kRefused, "a"},
     "ANSI_X3.4-1968"},
    {"EucJpSplitAcrossReads", {{0, "\xa1"}, {5, "\xeb"}}, -1, {Byte(248)}, "EUC-JP"},
    {"EucJpCutShortIsRefused", {{0, "\xa1"}}, 30, {kRefused}, "EUC-JP"},
};
INSTANTIATE_TEST_SUITE_P(OtherSets, KeyDecoding, testing::ValuesIn(kOtherSets),
                         [](const auto& instance) { return std::string(instance.param.name); });

// F1 to F10 are 59 to 68 plain, and start at 84 with Shift, 94 with Ctrl and 104 with Alt. Xterm's
// modifier parameter is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl. So `13;5~` is Ctrl with the
// third key, 94 + 2 = 96, and `1;7P` is Ctrl+Alt, where Alt wins: 104. Rxvt writes the modifier as
// the last byte instead, `^` for Ctrl and `$` for Shift, or sends Shift+F3 as F13.
const DecodeCase kFunctionKeys[] = {
    {"F1Xterm", {{0, "\x1bOP"}}, -1, {Scan(59)}},
    {"F1RxvtPutty", {{0, "\x1b[11~"}}, -1, {Scan(59)}},
    {"F1LinuxConsole", {{0, "\x1b[[A"}}, -1, {Scan(59)}},
    {"F5LinuxConsole", {{0, "\x1b[[E"}}, -1, {Scan(63)}},
    {"F4Xterm", {{0, "\x1bOS"}}, -1, {Scan(62)}},
    {"F5ToF10", {{0, "\x1b[15~\x1b[17~\x1b[21~"}}, -1, {Scan(63), Scan(64), Scan(68)}},
    {"F11F12", {{0, "\x1b[23~\x1b[24~"}}, -1, {Scan(133), Scan(134)}},
    {"ShiftF1Xterm", {{0, "\x1b[1;2P"}}, -1, {Scan(84)}},
    {"CtrlF1Xterm", {{0, "\x1b[1;5P"}}, -1, {Scan(94)}},
    {"AltF1Xterm", {{0, "\x1b[1;3P"}}, -1, {Scan(104)}},
    {"ShiftF1OldXterm", {{0, "\x1bO2P"}}, -1, {Scan(84)}},
    {"CtrlF3Kitty", {{0, "\x1b[13;5~"}}, -1, {Scan(96)}},
    {"ShiftF5", {{0, "\x1b[15;2~"}}, -1, {Scan(88)}},
    {"CtrlF12", {{0, "\x1b[24;5~"}}, -1, {Scan(138)}},
    {"AltF12", {{0, "\x1b[24;3~"}}, -1, {Scan(140)}},
    {"CtrlAltF1IsAlt", {{0, "\x1b[1;7P"}}, -1, {Scan(104)}},
    {"CtrlF1Rxvt", {{0, "\x1b[11^"}}, -1, {Scan(94)}},
    {"ShiftF11Rxvt", {{0, "\x1b[23$"}}, -1, {Scan(135)}},
    {"ShiftF3RxvtAsF13", {{0, "\x1b[25~"}}, -1, {Scan(86)}},
    {"ShiftF10RxvtAsF20", {{0, "\x1b[34~"}}, -1, {Scan(93)}},
};
INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyDecoding, testing::ValuesIn(kFunctionKeys),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Alt adds 80 to the plain code of an arrow, so Up goes from 72 to 152 and Left from 75 to 155.
// The codes with Ctrl follow no such sum, which is why each of them has to be spelled out. Shift
// changes nothing on the arrows. A second Esc before a sequence stands for Alt, as rxvt and PuTTY
// send it.
const DecodeCase kGreyKeys[] = {
    {"ArrowsCsi", {{0, "\x1b[A\x1b[B\x1b[C\x1b[D"}}, -1, {Scan(72), Scan(80), Scan(77), Scan(75)}},
    {"ArrowsSs3", {{0, "\x1bOA\x1bOD"}}, -1, {Scan(72), Scan(75)}},
    {"CtrlArrowsXterm",
     {{0, "\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B"}},
     -1,
     {Scan(115), Scan(116), Scan(141), Scan(145)}},
    {"CtrlArrowsRxvt", {{0, "\x1bOd\x1bOc"}}, -1, {Scan(115), Scan(116)}},
    {"ShiftArrowsArePlain", {{0, "\x1b[1;2A\x1b[a"}}, -1, {Scan(72), Scan(72)}},
    {"AltArrowsXterm", {{0, "\x1b[1;3A\x1b[1;3B"}}, -1, {Scan(152), Scan(160)}},
    {"AltArrowsRxvtPutty", {{0, "\x1b\x1b[A\x1b\x1bOD"}}, -1, {Scan(152), Scan(155)}},
    {"HomeForms",
     {{0, "\x1b[H\x1bOH\x1b[1~\x1b[7~"}},
     -1,
     {Scan(71), Scan(71), Scan(71), Scan(71)}},
    {"EndForms", {{0, "\x1b[F\x1bOF\x1b[4~\x1b[8~"}}, -1, {Scan(79), Scan(79), Scan(79), Scan(79)}},
    {"PageKeys", {{0, "\x1b[5~\x1b[6~"}}, -1, {Scan(73), Scan(81)}},
    {"InsertDelete", {{0, "\x1b[2~\x1b[3~"}}, -1, {Scan(82), Scan(83)}},
    {"CtrlGreyKeys",
     {{0, "\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~\x1b[2;5~\x1b[3;5~"}},
     -1,
     {Scan(119), Scan(117), Scan(132), Scan(118), Scan(146), Scan(147)}},
    {"CtrlDeleteRxvt", {{0, "\x1b[3^"}}, -1, {Scan(147)}},
    {"ShiftTab", {{0, "\x1b[Z"}}, -1, {Scan(15)}},
    {"KeypadEnterApplicationMode", {{0, "\x1bOM"}}, -1, {"\r"}},
};
INSTANTIATE_TEST_SUITE_P(GreyKeys, KeyDecoding, testing::ValuesIn(kGreyKeys),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Alt with a letter gives the code of the key's place on the keyboard, not of the letter: `a` is
// 30, `Q` 16 and `m` 50. The digits 1 to 9 and 0 run from 120 to 129, and `!` counts as the 1 key,
// 120. Kitty sends `code;modifier u` and xterm's modifyOtherKeys `27;modifier;code~`, so `97;5u`
// and `27;5;97~` are both Ctrl+A, byte 1.
const DecodeCase kAltAndKitty[] = {
    {"AltLetters",
     {{0,
       "\x1b"
       "a\x1b"
       "Q\x1bm"}},
     -1,
     {Scan(30), Scan(16), Scan(50)}},
    {"AltDigits",
     {{0,
       "\x1b"
       "1\x1b"
       "9\x1b"
       "0"}},
     -1,
     {Scan(120), Scan(128), Scan(129)}},
    {"AltMinusEquals", {{0, "\x1b-\x1b="}}, -1, {Scan(130), Scan(131)}},
    {"AltBackspaceEnter", {{0, "\x1b\x7f\x1b\r"}}, -1, {Scan(14), Scan(28)}},
    {"AltShiftedSymbolIsItsKey", {{0, "\x1b!"}}, -1, {Scan(120)}},
    {"KittyAltLetter", {{0, "\x1b[97;3u"}}, -1, {Scan(30)}},
    {"KittyCtrlLetter", {{0, "\x1b[97;5u"}}, -1, {Byte(1)}},
    {"KittyEscapeEnter", {{0, "\x1b[27u\x1b[13u"}}, -1, {"\x1b", "\r"}},
    {"KittyShiftTab", {{0, "\x1b[9;2u"}}, -1, {Scan(15)}},
    {"ModifyOtherKeysCtrlLetter", {{0, "\x1b[27;5;97~"}}, -1, {Byte(1)}},
    {"ModifyOtherKeysAltLetter", {{0, "\x1b[27;3;113~"}}, -1, {Scan(16)}},
    {"ModifyOtherKeysShiftLetter", {{0, "\x1b[27;2;65~"}}, -1, {"A"}},
    {"ModifyOtherKeysShiftTab", {{0, "\x1b[27;2;9~"}}, -1, {Scan(15)}},
    {"ModifyOtherKeysCutShortIsNoKey", {{0, "\x1b[27;5~q"}}, -1, {"q"}},
};
INSTANTIATE_TEST_SUITE_P(AltAndKitty, KeyDecoding, testing::ValuesIn(kAltAndKitty),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The default delay is 25 ms and its end is inclusive: at 24 a lone Esc still waits, at 25 it is a
// key. An opening such as `\x1b[` or `\x1bO` that nothing follows becomes Alt with that character
// when the delay ends. In the last row the rest arrives in time and completes a euro sign, but Alt
// with a character outside ASCII is no PC key, so nothing comes out.
const DecodeCase kTiming[] = {
    {"LoneEscWaitsJustUnderTheDelay", {{0, "\x1b"}}, 24, {}},
    {"LoneEscIsAKeyAtTheDelay", {{0, "\x1b"}}, 25, {"\x1b"}},
    {"EscThenLetterWithinTheDelayIsAlt", {{0, "\x1b"}, {20, "x"}}, -1, {Scan(45)}},
    {"EscThenLetterAfterTheDelayIsTwoKeys", {{0, "\x1b"}, {30, "x"}}, -1, {"\x1b", "x"}},
    {"SequenceSplitAfterEsc", {{0, "\x1b"}, {10, "[A"}}, -1, {Scan(72)}},
    {"SequenceSplitInItsParameters", {{0, "\x1b[1;"}, {3, "5D"}}, -1, {Scan(115)}},
    {"SequenceSplitOverThreeReads", {{0, "\x1b["}, {5, "2"}, {10, "4~"}}, -1, {Scan(134)}},
    {"TwoEscsInOneReadAreTwoKeys", {{0, "\x1b\x1b"}}, 25, {"\x1b", "\x1b"}},
    {"EscBracketAloneIsAltBracket", {{0, "\x1b["}}, 25, {Scan(26)}},
    {"EscOAloneIsAltO", {{0, "\x1bO"}}, 25, {Scan(24)}},
    {"KeysBeforeAPendingEscComeAtOnce", {{0, "ab\x1b"}}, -1, {"a", "b"}},
    {"EscThenCharacterCutShortIsRefusedAtTheDelay", {{0, "\x1b\xc3"}}, 25, {kRefused}},
    {"EscThenCharacterCutShortWaitsForItsRest", {{0, "\x1b\xe2\x82"}, {10, "\xac"}}, -1, {}},
};
INSTANTIATE_TEST_SUITE_P(Timing, KeyDecoding, testing::ValuesIn(kTiming),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A sequence that is well formed but unknown is taken up to its final byte without a key, and the
// letter typed after it must survive. A control byte inside a sequence ends it and counts as
// typed, so `\x1b[12` and a carriage return leave just Enter.
const DecodeCase kGarbage[] = {
    {"UnknownTildeSequence", {{0, "\x1b[99~x"}}, -1, {"x"}},
    {"DeviceAttributesReply", {{0, "\x1b[?1;2cy"}}, -1, {"y"}},
    {"BracketedPasteMarkers", {{0, "\x1b[200~hi\x1b[201~"}}, -1, {"h", "i"}},
    {"FocusReport", {{0, "\x1b[Iz"}}, -1, {"z"}},
    {"FragmentCutShortIsDropped", {{0, "\x1b[1;5"}}, 25, {}},
    {"SequenceBrokenByControlByte", {{0, "\x1b[12\r"}}, -1, {"\r"}},
    {"OverlongSequenceIsDropped", {{0, "\x1b[" + std::string(40, '1') + "~q"}}, -1, {"q"}},
    {"UnknownSs3", {{0, "\x1bOzq"}}, -1, {"q"}},
    {"AltWithNonAsciiCharacter", {{0, "\x1b\xc3\xa9q"}}, -1, {"q"}},
    {"LinuxConsoleUnknownLetter", {{0, "\x1b[[Zq"}}, -1, {"q"}},
};
INSTANTIATE_TEST_SUITE_P(Garbage, KeyDecoding, testing::ValuesIn(kGarbage),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The terminal's replies to the questions asked at start come on the keyboard's stream, whole or
// in pieces, in time or late: they are taken whole, never as keys.
struct ReplyCase {
  const char* name;
  std::vector<Chunk> chunks;
  int advanceToMs;
  std::vector<Bytes> keys;
  // In the order they arrived, without introducer and terminator: `\x1b[?64;1;22c` is expected as
  // kDeviceAttributes with `?64;1;22`.
  std::vector<TerminalReply> replies;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(KeyDecoderReplies, AreTakenWholeAndNeverAsKeys) {
  const ReplyCase& c = GetParam();
  KeyDecoder decoder;
  const Clock::time_point start{};
  std::vector<Bytes> keys;
  // Takes the vector by value, so that the keys can be moved out of it.
  auto take = [&keys](std::vector<Bytes> more) {
    for (Bytes& key : more) keys.push_back(std::move(key));
  };
  for (const Chunk& chunk : c.chunks) {
    // The key wait calls back at every deadline that comes before the next read.
    while (decoder.Deadline() && *decoder.Deadline() <= start + milliseconds(chunk.atMs)) {
      // Each call has to clear the deadline or move it later, or this loop would not end. The
      // decoder is given the deadline itself as the time, so it must act at that very moment and
      // not only after it.
      take(decoder.Advance(*decoder.Deadline()));
    }
    take(decoder.Feed(chunk.bytes, start + milliseconds(chunk.atMs)));
  }
  if (c.advanceToMs >= 0) take(decoder.Advance(start + milliseconds(c.advanceToMs)));
  EXPECT_EQ(keys, c.keys);
  // Fetched once at the end, so replies from several reads must have been kept in order.
  EXPECT_EQ(decoder.TakeReplies(), c.replies);
}

constexpr auto kDcs = TerminalReply::kControlString;
constexpr auto kOsc = TerminalReply::kOperatingSystem;
constexpr auto kDa = TerminalReply::kDeviceAttributes;
// Fifty bytes over the longest reply the decoder hands on, so a string with this body must be
// swallowed and not reported.
const std::string kLongBody(KeyDecoder::kLongestReply + 50, 'a');

// A reply that has begun may pause for longer than a key: one resumed after 100 ms is still whole,
// but after 600 ms of silence it is dropped and the `q` that follows is a key. A control byte
// breaks it off and is a key itself, and an Esc that does not end it begins a new sequence. A bare
// `\x1bP` could still be typed, so after 25 ms it is Alt+P, Scan(25).
const ReplyCase kReplies[] = {
    {"CursorShapeWhole", {{0, "\x1bP1$r2 q\x1b\\x"}}, -1, {"x"}, {{kDcs, "1$r2 q"}}},
    {"CursorColourEndedByBel",
     {{0, "\x1b]12;rgb:0000/0000/0000\x07y"}},
     -1,
     {"y"},
     {{kOsc, "12;rgb:0000/0000/0000"}}},
    {"DeviceAttributes", {{0, "\x1b[?64;1;22cz"}}, -1, {"z"}, {{kDa, "?64;1;22"}}},
    {"AllThreeAmongKeys",
     {{0, "a\x1bP0$r\x1b\\b\x1b]12;?\x1b\\c\x1b[?6cd"}},
     -1,
     {"a", "b", "c", "d"},
     {{kDcs, "0$r"}, {kOsc, "12;?"}, {kDa, "?6"}}},
    {"SplitLongerThanAKeyWaits",
     {{0, "\x1bP1$r"}, {100, "2 q\x1b\\"}, {110, "z"}},
     -1,
     {"z"},
     {{kDcs, "1$r2 q"}}},
    {"SplitInItsTerminator",
     {{0, "\x1b]12;rgb:ff/ff/ff\x1b"}, {60, "\\a"}},
     -1,
     {"a"},
     {{kOsc, "12;rgb:ff/ff/ff"}}},
    {"DeviceAttributesSplit", {{0, "\x1b[?6"}, {80, "4c"}}, -1, {}, {{kDa, "?64"}}},
    {"CutShortIsDroppedAfterTheReplyDelay", {{0, "\x1bP1$r2"}, {600, "q"}}, -1, {"q"}, {}},
    {"BrokenOffByTheUsersKey", {{0, "\x1bP1$r\rq"}}, -1, {"\r", "q"}, {}},
    {"BrokenOffByAnEscape", {{0, "\x1b]12;\x1b[A"}}, -1, {Scan(72)}, {}},
    {"EscPAloneIsAltP", {{0, "\x1bP"}}, 25, {Scan(25)}, {}},
    {"EscPThenALateKeyIsAltPAndTheKey", {{0, "\x1bP"}, {30, "x"}}, -1, {Scan(25), "x"}, {}},
    {"TooLongIsSwallowedToItsEnd",
     {{0, "\x1b]" + kLongBody +
              "\x07"
              "b"}},
     -1,
     {"b"},
     {}},
    {"TooLongInPiecesIsSwallowedToItsEnd",
     {{0, "\x1bP" + kLongBody}, {10, kLongBody}, {20, kLongBody + "\x1b"}, {30, "\\c"}},
     -1,
     {"c"},
     {}},
    {"TooLongBrokenOffByTheUsersKey", {{0, "\x1b]" + kLongBody + "\r"}}, -1, {"\r"}, {}},
    {"TooLongCutShortEndsAfterTheReplyDelay",
     {{0, "\x1b]" + kLongBody}, {600, "d"}},
     -1,
     {"d"},
     {}},
};
INSTANTIATE_TEST_SUITE_P(Replies, KeyDecoderReplies, testing::ValuesIn(kReplies),
                         [](const auto& instance) { return std::string(instance.param.name); });

// While the answers to the start's questions are awaited, a reply begun is the terminal's to its
// end, whatever stands in it and however long it pauses (within the silence that ends it); the
// keys around it stay keys. The wait ends at `waitEndsMs`.
struct AwaitedCase {
  const char* name;
  // With 0 the wait is over before the first chunk is fed, so the ordinary rules hold again. With
  // 100 it ends during the pause in the cases whose second chunk comes at 700 or later.
  int waitEndsMs;
  std::vector<Chunk> chunks;
  int advanceToMs;
  std::vector<Bytes> keys;
  std::vector<TerminalReply> replies;
};

void PrintTo(const AwaitedCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderAwaitedReplies : public testing::TestWithParam<AwaitedCase> {};

TEST_P(KeyDecoderAwaitedReplies, AreTheTerminalsToTheirEnd) {
  const AwaitedCase& c = GetParam();
  KeyDecoder decoder;
  const Clock::time_point start{};
  const Clock::time_point waitEnds = start + milliseconds(c.waitEndsMs);
  std::vector<Bytes> keys;
  auto take = [&keys](std::vector<Bytes> more) {
    for (Bytes& key : more) keys.push_back(std::move(key));
  };
  // Set before the first byte is fed, because what counts is whether the wait was on when a reply
  // began.
  decoder.AwaitReplies(true);
  bool awaiting = true;
  // The key wait calls back at every deadline, and ends the wait when its time comes.
  auto passTo = [&](Clock::time_point until) {
    // Plays everything due up to `until` in order of time. For a chunk at 700 and a wait that ends
    // at 100, a deadline at 50 would be served first, then the end of the wait, then any deadline
    // up to 700.
    for (;;) {
      const auto deadline = decoder.Deadline();
      // If the wait and a deadline end at the same moment, the end of the wait goes first.
      const bool endFirst = awaiting && waitEnds <= until && (!deadline || waitEnds <= *deadline);
      if (endFirst) {
        decoder.AwaitReplies(false);
        awaiting = false;
        // Goes round again to read the deadline afresh, since the copy was taken before the wait
        // ended.
        continue;
      }
      // A deadline exactly at `until` is still served, so it comes before the chunk that is fed at
      // that time.
      if (!deadline || *deadline > until) return;
      take(decoder.Advance(*deadline));
    }
  };
  for (const Chunk& chunk : c.chunks) {
    passTo(start + milliseconds(chunk.atMs));
    take(decoder.Feed(chunk.bytes, start + milliseconds(chunk.atMs)));
  }
  if (c.advanceToMs >= 0) passTo(start + milliseconds(c.advanceToMs));
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(decoder.TakeReplies(), c.replies);
}

// While awaited, a control byte inside a reply is neither a key nor a way out of it: the reply is
// thrown away whole up to its terminator. Pauses of 700 and 900 ms are bridged, but a silence of
// 2100 ms ends the reply. An opening such as `\x1b]`, otherwise Alt with a bracket after 25 ms, is
// held as the start of a reply too. An Esc still begins a new sequence if it does not end the
// string, so an arrow key gets through.
const AwaitedCase kAwaited[] = {
    {"ControlByteInsideIsNoKey", 100, {{0, "\x1bP1$r\rq\x1b\\"}}, -1, {}, {}},
    {"KeyTypedInsideIsLostWithIt", 100, {{0, "\x1b]12;rgb:00\r00/0000/0000\x07"}}, -1, {}, {}},
    {"SplitForLongerThanAKeyWaits",
     100,
     {{0, "\x1bP1$r"}, {700, "2 q\x1b\\"}, {710, "z"}},
     -1,
     {"z"},
     {{kDcs, "1$r2 q"}}},
    {"SplitRightAfterItsOpening",
     100,
     {{0, "\x1b]"}, {900, "12;rgb:00/ff/00\x07"}},
     -1,
     {},
     {{kOsc, "12;rgb:00/ff/00"}}},
    {"DeviceAttributesSplit", 100, {{0, "\x1b[?6"}, {700, "4;1c"}}, -1, {}, {{kDa, "?64;1"}}},
    {"SilenceThrowsItAwayWhole", 100, {{0, "\x1bP1$r2"}, {2100, "q"}}, -1, {"q"}, {}},
    {"BrokenByAnEscapeWhichBeginsAnew", 100, {{0, "\x1bP1$r\x1b[A"}}, -1, {Scan(72)}, {}},
    {"KeysAroundItStayKeys",
     100,
     {{0, "a\x1bP1$r2 q\x1b\\b\x1b[?62cc"}},
     -1,
     {"a", "b", "c"},
     {{kDcs, "1$r2 q"}, {kDa, "?62"}}},
    {"TooLongIsSwallowedToItsEndControlBytesAndAll",
     100,
     {{0, "\x1bP" + kLongBody + "\r"}, {700, kLongBody + "\x1b\\y"}},
     -1,
     {"y"},
     {}},
    {"BegunInTheWaitStaysTheTerminalsAfterIt",
     100,
     {{0, "\x1bP1$r"}, {700, "\r2 q\x1b\\z"}},
     -1,
     {"z"},
     {}},
    {"ArrowKeysAreKeys", 100, {{0, "\x1b[A"}, {5, "\x1bOB"}}, -1, {Scan(72), Scan(80)}, {}},
    {"AfterTheWaitEscPAloneIsAltP", 0, {{10, "\x1bP"}}, 60, {Scan(25)}, {}},
    {"AfterTheWaitAControlByteBreaksAReplyOff", 0, {{10, "\x1bP1$r\rq"}}, -1, {"\r", "q"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Replies, KeyDecoderAwaitedReplies, testing::ValuesIn(kAwaited),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A sequence or string without end, in reads as the key wait takes them: the bytes kept pending
// never exceed the bound, none of them is a key, and what follows its end is.
struct EndlessCase {
  const char* name;
  std::string opening;
  // Must be a byte that neither ends nor breaks the form, or keys would come out. That is why the
  // carriage return fills only an awaited string.
  char filler;
  std::string ending;
  // Holds for the whole case, as the test does not switch the wait off again.
  bool awaited;
};

void PrintTo(const EndlessCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderEndless : public testing::TestWithParam<EndlessCase> {};

TEST_P(KeyDecoderEndless, KeepsTheBytesPendingWithinTheBound) {
  const EndlessCase& c = GetParam();
  KeyDecoder decoder;
  decoder.AwaitReplies(c.awaited);
  Clock::time_point now{};
  std::vector<Bytes> keys = decoder.Feed(c.opening, now);
  const std::string read(4096, c.filler);
  // The peak is tracked after every read, because a check at the end alone would miss a buffer
  // that grew and was then emptied.
  std::size_t most = decoder.PendingBytes();
  // 256 reads of 4096 bytes are 1,048,576 bytes. They come 1 ms apart, well within the key delay
  // of 25 ms, so no pause ends the sequence and the bound has to hold by itself.
  for (int i = 0; i < 256; ++i) {  // 1 MB
    now += milliseconds(1);
    for (Bytes& key : decoder.Feed(read, now)) keys.push_back(std::move(key));
    most = std::max(most, decoder.PendingBytes());
  }
  EXPECT_LE(most, KeyDecoder::kMostPending);
  EXPECT_EQ(keys, std::vector<Bytes>{}) << keys.size() << " keys";
  now += milliseconds(1);
  // The decoder must remember that it is inside a sequence even after it has let the bytes go. If
  // it forgot, the ending or part of it would come out as keys before the `x`.
  EXPECT_EQ(decoder.Feed(c.ending + "x", now), std::vector<Bytes>{"x"});
}

const EndlessCase kEndless[] = {
    {"CsiDigits", "\x1b[", '1', "~", false},
    {"CsiParameters", "\x1b[1", ';', "A", false},
    {"Ss3Digits", "\x1bO", '5', "P", false},
    {"AltCsiDigits", "\x1b\x1b[", '2', "~", false},
    {"ReplyCsiDigits", "\x1b[?", '6', "c", false},
    {"ControlString", "\x1bP", 'a', "\x1b\\", false},
    {"OperatingSystemCommand", "\x1b]", '0', "\x07", false},
    {"AwaitedCsiDigits", "\x1b[?", '6', "c", true},
    {"AwaitedControlString", "\x1bP", '\r', "\x1b\\", true},
    {"AwaitedOperatingSystemCommand", "\x1b]", 'f', "\x07", true},
};
INSTANTIATE_TEST_SUITE_P(Forms, KeyDecoderEndless, testing::ValuesIn(kEndless),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Uses 40 ms instead of the default, which shows that the delay given to the constructor is the
// one applied. Esc is held at 39 and given at 40, and then the deadline is gone.
TEST(KeyDecoderDeadline, IsSetOnlyWhileBytesArePending) {
  KeyDecoder decoder(milliseconds(40));
  const Clock::time_point start{};
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("\x1b", start);
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), start + milliseconds(40));
  EXPECT_TRUE(decoder.Advance(start + milliseconds(39)).empty());
  EXPECT_EQ(decoder.Advance(start + milliseconds(40)), std::vector<Bytes>{"\x1b"});
  EXPECT_FALSE(decoder.Deadline());
}

// The key wait sleeps until the deadline: one in the past would have it poll without sleeping.
struct PendingCase {
  const char* name;
  std::string bytes;
  // A delay of 0 is allowed, and the deadline must still lie after the time of the read.
  int escDelayMs;
};

void PrintTo(const PendingCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderPending : public testing::TestWithParam<PendingCase> {};

TEST_P(KeyDecoderPending, IsResolvedByItsDeadlineWhichIsNeverPast) {
  KeyDecoder decoder(milliseconds(GetParam().escDelayMs));
  Clock::time_point now{};
  decoder.Feed(GetParam().bytes, now);
  // Resolving one part may leave another pending with a new deadline, so a few rounds are allowed.
  // The limit of four makes a decoder that never finishes fail the test instead of hanging it.
  for (int step = 0; step < 4 && decoder.Deadline(); ++step) {
    // Strictly later, not equal: a deadline at the present moment would wake the caller at once.
    // It is an ASSERT because the steps after it rely on time moving forward.
    ASSERT_GT(*decoder.Deadline(), now) << "after step " << step;
    now = *decoder.Deadline();
    // The keys are dropped on purpose, as this test is about time alone.
    decoder.Advance(now);
  }
  EXPECT_FALSE(decoder.Deadline()) << "bytes still pending after their deadline";
}

// The rows stop at each place where the decoder can be left waiting: after Esc, inside a
// character, a sequence or a reply, halfway through a terminator, and while it swallows a string
// that is too long.
const PendingCase kPending[] = {
    {"LoneEsc", "\x1b", 25},
    {"EscThenTwoByteCharacterCutShort", "\x1b\xc3", 25},
    {"EscThenThreeByteCharacterCutShort", "\x1b\xe2\x82", 25},
    {"EscEscThenCharacterCutShort", "\x1b\x1b\xc3", 25},
    {"CsiCutShort", "\x1b[1;", 25},
    {"CharacterCutShort", "\xe2\x98", 25},
    {"LoneEscWithNoDelay", "\x1b", 0},
    {"EscThenCharacterCutShortWithNoDelay", "\x1b\xc3", 0},
    {"CsiCutShortWithNoDelay", "\x1b[1;", 0},
    {"ReplyCutShort", "\x1bP1$r", 25},
    {"ReplyCutShortWithNoDelay", "\x1b]12;", 0},
    {"KeyThenReplyCutShort", "\x1b\x1bP1", 25},
    {"ReplyCutShortInItsTerminator", "\x1bP1$r\x1b", 0},
    {"TooLongCutShort", "\x1bP" + std::string(KeyDecoder::kLongestReply + 5, 'a'), 25},
    {"TooLongCutShortInItsTerminator",
     "\x1bP" + std::string(KeyDecoder::kLongestReply + 5, 'a') + "\x1b", 25},
};
INSTANTIATE_TEST_SUITE_P(Cases, KeyDecoderPending, testing::ValuesIn(kPending),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(KeyDecoderTerminfo, AddedSequencesFillInWhatTheBuiltInFormsLack) {
  KeyDecoder decoder;
  const Clock::time_point start{};
  decoder.AddSequence("\x1b[99z", Scan(63));
  decoder.AddSequence("\x1bOw", Scan(71));  // the built-in SS3 w means nothing
  decoder.AddSequence("\x1b[A", Scan(80));  // the built-in Up wins
  // The last key is 72, the built-in Up, and not the 80 added for the same bytes, so an added
  // sequence cannot override a built-in one.
  EXPECT_EQ(decoder.Feed("\x1b[99z\x1bOw\x1b[A", start),
            (std::vector<Bytes>{Scan(63), Scan(71), Scan(72)}));
  // Split across reads it is still put together.
  EXPECT_TRUE(decoder.Feed("\x1b[9", start).empty());
  // The rest comes 5 ms later, within the delay. The earlier read returned nothing, so the
  // beginning of an added sequence is held back like that of a built-in one.
  EXPECT_EQ(decoder.Feed("9z", start + milliseconds(5)), std::vector<Bytes>{Scan(63)});
}

}  // namespace
}  // namespace orivane
