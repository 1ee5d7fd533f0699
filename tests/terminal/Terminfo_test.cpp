// What a terminal type's entry, and COLORTERM, tell the painter: 24-bit colour, how the cursor's
// shape is set, how erasing colours cells. The system's entries, and a few of our own compiled
// into a private database for the forms of RGB that no installed entry has.

#include "terminal/Terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::TemporaryDirectory;

constexpr const char* kOwnEntries =
    "orivane-rgb-flag|RGB as a flag,\n"
    "\tRGB, cup=\\E[%i%p1%d;%p2%dH,\n"
    "orivane-rgb-number|RGB as a number,\n"
    "\tRGB#8, cup=\\E[%i%p1%d;%p2%dH,\n"
    "orivane-rgb-string|RGB as a string,\n"
    "\tRGB=8/8/8, cup=\\E[%i%p1%d;%p2%dH,\n"
    "orivane-plain|no colour at all,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH,\n"
    "orivane-padded|line drawing with padding,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH, acsc=qqxx, smacs=\\E(0$<5>, rmacs=\\E(B$<2/>,\n"
    "orivane-cursor-no-reset|a cursor colour without its reset,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH, Ss=\\E[%p1%d q, Se=\\E[2 q$<5>, Cs=\\E]12;%p1%s\\E\\\\,\n";

Bytes Scan(int code) { return Bytes{'\0', static_cast<char>(code)}; }

// Each key capability, and the PC key it is: the scan codes as the PC keyboard gives them.
struct KeyCase {
  const char* capability;
  Bytes key;
};

const KeyCase kKeys[] = {
    {"kf1", Scan(59)},    {"kf2", Scan(60)},    {"kf3", Scan(61)},    {"kf4", Scan(62)},
    {"kf5", Scan(63)},    {"kf6", Scan(64)},    {"kf7", Scan(65)},    {"kf8", Scan(66)},
    {"kf9", Scan(67)},    {"kf10", Scan(68)},   {"kf11", Scan(133)},  {"kf12", Scan(134)},
    {"khome", Scan(71)},  {"kend", Scan(79)},   {"kpp", Scan(73)},    {"knp", Scan(81)},
    {"kich1", Scan(82)},  {"kdch1", Scan(83)},  {"kcuu1", Scan(72)},  {"kcud1", Scan(80)},
    {"kcub1", Scan(75)},  {"kcuf1", Scan(77)},  {"kcbt", Scan(15)},   {"kUP5", Scan(141)},
    {"kDN5", Scan(145)},  {"kLFT5", Scan(115)}, {"kRIT5", Scan(116)}, {"kHOM5", Scan(119)},
    {"kEND5", Scan(117)}, {"kPRV5", Scan(132)}, {"kNXT5", Scan(118)}, {"kIC5", Scan(146)},
    {"kDC5", Scan(147)},  {"kUP3", Scan(152)},  {"kDN3", Scan(160)},  {"kLFT3", Scan(155)},
    {"kRIT3", Scan(157)}, {"kHOM3", Scan(151)}, {"kEND3", Scan(159)}, {"kPRV3", Scan(153)},
    {"kNXT3", Scan(161)}, {"kIC3", Scan(162)},  {"kDC3", Scan(163)},  {"kent", "\r"},
};

// The sequence our entry gives key capability `i`: one of its own for each.
std::string KeySequence(std::size_t i) { return "\x1b[" + std::to_string(100 + i) + "x"; }

// An entry with every key capability, as the terminfo source writes it (\E for ESC), and one
// that is not an escape sequence, which is no key to decode.
std::string KeyEntry() {
  std::string entry = "orivane-keys|every key,\n\tcup=\\E[%i%p1%d;%p2%dH,";
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    entry += std::string(" ") + kKeys[i].capability + "=\\E" + KeySequence(i).substr(1) + ",";
  }
  return entry + " kbs=^H,\n";
}

// Our entries in a database of their own, searched before the system's while the suite runs.
class TerminfoTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new TemporaryDirectory;
    const std::string source = *directory_ / "entries.src";
    std::ofstream(source) << kOwnEntries << KeyEntry();
    const std::string command = "tic -x -o '" + directory_->Path().string() + "' '" + source + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ::setenv("TERMINFO", directory_->Path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    ::unsetenv("TERMINFO");
    delete directory_;
    directory_ = nullptr;
  }

  static TemporaryDirectory* directory_;
};

TemporaryDirectory* TerminfoTest::directory_ = nullptr;

struct TypeCase {
  const char* term;
  const char* colorTerm;  // COLORTERM; null when not set
  bool trueColor;
  CursorStyleControl cursorStyle;
  bool backColorErase;
};

constexpr auto kDecscusr = CursorStyleControl::kDecscusr;
constexpr auto kNone = CursorStyleControl::kNone;

constexpr TypeCase kTypes[] = {
    {"xterm-256color", nullptr, false, kDecscusr, true},
    {"xterm-256color", "truecolor", true, kDecscusr, true},
    {"xterm-256color", "24bit", true, kDecscusr, true},
    // Other values name the emulator, not its colours.
    {"xterm-256color", "", false, kDecscusr, true},
    {"xterm-256color", "rxvt-xpm", false, kDecscusr, true},
    {"xterm-256color", "TRUECOLOR ", false, kDecscusr, true},
    {"xterm", nullptr, false, kDecscusr, true},
    {"screen", "truecolor", true, kNone, false},
    {"screen", nullptr, false, kNone, false},
    {"tmux-256color", nullptr, false, kDecscusr, false},
    {"linux", nullptr, false, CursorStyleControl::kLinuxConsole, true},
    // Ss is missing from these entries, but the emulators take DECSCUSR; kitty's says Tc.
    {"xterm-kitty", nullptr, true, kDecscusr, false},
    {"rxvt-unicode", nullptr, false, kDecscusr, true},
    {"rxvt-unicode-256color", nullptr, false, kDecscusr, true},
    // Plain rxvt is another emulator, and does not.
    {"rxvt", nullptr, false, kNone, true},
    {"orivane-rgb-flag", nullptr, true, kNone, false},
    {"orivane-rgb-number", nullptr, true, kNone, false},
    {"orivane-rgb-string", nullptr, true, kNone, false},
    {"orivane-plain", nullptr, false, kNone, false},
};

TEST_F(TerminfoTest, TraitsFollowTheEntryAndColorTerm) {
  for (const TypeCase& c : kTypes) {
    const std::string name =
        std::string(c.term) + " COLORTERM=" + (c.colorTerm ? c.colorTerm : "(unset)");
    const TerminfoEntry entry = ReadTerminfo(c.term, c.colorTerm, -1);
    ASSERT_TRUE(entry.usable) << name << ": " << entry.problem;
    EXPECT_EQ(entry.traits.trueColor, c.trueColor) << name;
    EXPECT_EQ(entry.traits.cursorStyle, c.cursorStyle) << name;
    EXPECT_EQ(entry.traits.backColorErase, c.backColorErase) << name;
  }
}

// How each type's cursor colour is set and given back: its Cs with the run's colour and its Cr,
// or OSC 12 and OSC 112 where the type is known to take them.
TEST_F(TerminfoTest, CursorControlsFollowTheEntryAndTheType) {
  const std::string osc12 = "\x1b]12;rgb:aa/aa/aa\x07";
  const std::string osc112 = "\x1b]112\x07";
  const struct {
    const char* term;
    CursorControls cursor;
  } cases[] = {
      {"xterm-256color", {osc12, osc112}},
      {"tmux-256color", {osc12, osc112}},
      {"xterm-kitty", {osc12, osc112}},
      // rxvt-unicode takes OSC 12 but has no reset.
      {"rxvt-unicode", {osc12, ""}},
      {"rxvt-unicode-256color", {osc12, ""}},
      {"screen", {"", ""}},
      {"linux", {"", ""}},
      {"orivane-cursor-no-reset", {"\x1b]12;rgb:aa/aa/aa\x1b\\", ""}},
  };
  for (const auto& c : cases) {
    const TerminfoEntry entry = ReadTerminfo(c.term, nullptr, -1);
    ASSERT_TRUE(entry.usable) << c.term << ": " << entry.problem;
    EXPECT_EQ(entry.cursor.colorSet, c.cursor.colorSet) << c.term;
    EXPECT_EQ(entry.cursor.colorReset, c.cursor.colorReset) << c.term;
  }
}

// A key capability's sequence decodes to the PC key it names, whether the entry spells it with or
// without modifiers; one that is not an escape sequence is not taken.
TEST_F(TerminfoTest, EveryKeyCapabilityIsItsPcKey) {
  const TerminfoEntry entry = ReadTerminfo("orivane-keys", nullptr, -1);
  ASSERT_TRUE(entry.usable) << entry.problem;
  std::map<std::string, Bytes> keys(entry.keys.begin(), entry.keys.end());
  EXPECT_EQ(keys.size(), std::size(kKeys));
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    EXPECT_EQ(keys[KeySequence(i)], kKeys[i].key) << kKeys[i].capability;
  }
}

// The entry's line drawing is read with the rest of it, its padding left out of what is sent.
TEST_F(TerminfoTest, LineDrawingComesWithTheEntryWithoutPadding) {
  const TerminfoEntry entry = ReadTerminfo("orivane-padded", nullptr, -1);
  ASSERT_TRUE(entry.usable) << entry.problem;
  EXPECT_EQ(entry.lineDrawing.Glyph(196), "\x1b(0q\x1b(B");
  EXPECT_EQ(entry.lineDrawing.Glyph(179), "\x1b(0x\x1b(B");
  EXPECT_EQ(ReadLineDrawing("orivane-padded", -1).Glyph(196), "\x1b(0q\x1b(B");
  EXPECT_EQ(ReadTerminfo("xterm-256color", nullptr, -1).lineDrawing.Glyph(205), "\x1b(0q\x1b(B");
  EXPECT_EQ(ReadTerminfo("linux", nullptr, -1).lineDrawing.Glyph(196), "");
}

}  // namespace
}  // namespace orivane
