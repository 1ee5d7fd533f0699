// What a terminal type's entry, and COLORTERM, tell the painter: 24-bit colour, how the cursor's
// shape is set, how erasing colours cells. The system's entries, and a few of our own compiled
// into a private database for the forms of RGB that no installed entry has.

#include "terminal/Terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using testing::TemporaryDirectory;

constexpr const char* kOwnEntries =
    "orivane-rgb-flag|RGB as a flag,\n"
    "\tRGB, cup=\\E[%i%p1%d;%p2%dH,\n"
    "orivane-rgb-number|RGB as a number,\n"
    "\tRGB#8, cup=\\E[%i%p1%d;%p2%dH,\n"
    "orivane-rgb-string|RGB as a string,\n"
    "\tRGB=8/8/8, cup=\\E[%i%p1%d;%p2%dH,\n"
    "orivane-plain|no colour at all,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH,\n";

// Our entries in a database of their own, searched before the system's while the suite runs.
class TerminfoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new TemporaryDirectory;
    const std::string source = *directory_ / "entries.src";
    std::ofstream(source) << kOwnEntries;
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

}  // namespace
}  // namespace orivane
