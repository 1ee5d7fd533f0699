// The window and the terminal type: refused before anything is touched when unusable, a message
// while too small, a full repaint on every resize.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/TerminalChecks.h"
#include "support/ChildProcess.h"
#include "support/ProcessStat.h"
#include "support/PtySession.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

TEST(Window, TooSmallShowsAMessageUntilItIsLargeEnough) {
  TemporaryDirectory dir;
  PtySession session({.rows = 20, .columns = 60, .workDir = dir.Path()});
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().Contains("at least 80 columns"); }));
  EXPECT_FALSE(session.Screen().Contains("ORIVANE"));
  session.Resize(24, 80);
  ASSERT_TRUE(AtFirstKeyWait(session));
  EXPECT_EQ(session.Screen().Text(1, 1, 14), " ORIVANE  v1.2");
  EXPECT_FALSE(session.Screen().Contains("at least 80 columns")) << "painted over in full";
}

TEST(Window, ResizeRepaintsInFull) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Screen().Wipe();
  session.Resize(30, 100);
  ASSERT_TRUE(session.WaitForText(1, 1, " ORIVANE  v1.2"));
  ASSERT_TRUE(session.WaitForText(3, 4, "Enter the character"));
  EXPECT_EQ(session.Screen().Colors(30, 100).background, 0) << "beyond 80x25 the window is black";
}

// Every cell beyond 80x25 a black blank, down to `lastRow`; stops at the first few that are not.
void ExpectBlackOutsideTheScreen(const PtyScreen& screen, bool trueColor, int lastRow = 1000) {
  int wrong = 0;
  for (int row = 1; row <= std::min(screen.Rows(), lastRow) && wrong < 5; ++row) {
    for (int column = 1; column <= screen.Columns() && wrong < 5; ++column) {
      if (row <= 25 && column <= 80) continue;
      const bool black = trueColor ? screen.Rgb(row, column).background == PtyRgb{0, 0, 0}
                                   : screen.Colors(row, column).background == 0;
      if (screen.Text(row, column, 1) != " " || !black) {
        ++wrong;
        ADD_FAILURE() << "row " << row << " column " << column << ": \"" << screen.Cell(row, column)
                      << "\" on " << screen.Colors(row, column).background;
      }
    }
  }
}

struct LargeWindowCase {
  const char* name;
  std::vector<std::string> env;
  bool trueColor;
};

void PrintTo(const LargeWindowCase& c, std::ostream* out) { *out << c.name; }

class LargeWindow : public testing::TestWithParam<LargeWindowCase> {};

// The shell's text filled the window before the run; the run's first clear clears all of it,
// beside the title bar and below row 25 too, and it stays so to the end, where the rows below
// the lowest that shows anything are given back to the terminal's own colours.
TEST_P(LargeWindow, IsClearedWholeToBlack) {
  std::string shellText;
  for (int row = 1; row <= 30; ++row) {
    shellText += "\x1b[" + std::to_string(row) + "H" + std::string(100, 'w');
  }
  shellText += "\x1b[30H";
  TemporaryDirectory dir;
  PtySession session({.rows = 30,
                      .columns = 100,
                      .env = GetParam().env,
                      .workDir = dir.Path(),
                      .shownBeforeStart = shellText});
  ASSERT_TRUE(AtFirstKeyWait(session)) << session.Output();
  EXPECT_EQ(session.Screen().Text(1, 1, 14), " ORIVANE  v1.2");
  EXPECT_EQ(session.Screen().Text(30, 1, 3), "   ");
  ExpectBlackOutsideTheScreen(session.Screen(), GetParam().trueColor);
  session.Send("\x1b");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.Screen().Text(12, 1, 19), " Operator Aborted! ");
  EXPECT_EQ(session.Screen().CursorRow(), 16);
  ExpectBlackOutsideTheScreen(session.Screen(), GetParam().trueColor, 12);
  EXPECT_EQ(session.Screen().Colors(30, 100), (PtyCellColors{-1, -1, false, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, LargeWindow,
    testing::Values(LargeWindowCase{"ErasingInColour", {"TERM=xterm-256color"}, false},
                    LargeWindowCase{"ErasingToDefault", {"TERM=screen"}, false},
                    LargeWindowCase{"TrueColor", {"COLORTERM=truecolor"}, true}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Reads a process's thread count from /proc over and over, cheaply: the file stays open.
class ThreadCounter {
 public:
  explicit ThreadCounter(pid_t pid)
      : fd_(::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ThreadCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  ThreadCounter(const ThreadCounter&) = delete;
  ThreadCounter& operator=(const ThreadCounter&) = delete;

  // 0 once the process has gone.
  int Count() const {
    char buffer[512];
    const ssize_t got = fd_ < 0 ? -1 : ::pread(fd_, buffer, sizeof buffer - 1, 0);
    if (got <= 0) return 0;
    const auto stat = ParseProcessStat(std::string_view(buffer, static_cast<std::size_t>(got)));
    return stat ? static_cast<int>(stat->threads) : 0;
  }

 private:
  int fd_;
};

// A resize while the program starts is not lost, whether it comes before the window's size is
// read or after. The program is stopped as soon as its speaker's thread exists (it is started
// between the signal handlers going in and the size being read), resized while stopped, and let
// go.
TEST(Window, AResizeWhileStartingIsNotLost) {
  TemporaryDirectory dir;
  PtySession session({.rows = 20, .columns = 60, .workDir = dir.Path()});
  const ThreadCounter threads(session.Pid());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // No sleeping here: the size is read microseconds after the thread is there.
  while (threads.Count() == 1 && std::chrono::steady_clock::now() < deadline) {
  }
  session.Signal(SIGSTOP);
  ASSERT_TRUE(session.WaitForStop());
  session.Resize(25, 80);
  session.Signal(SIGCONT);
  EXPECT_TRUE(AtFirstKeyWait(session)) << "drawn for 80x25";
  EXPECT_FALSE(session.Screen().Contains("at least 80 columns"));
}

TEST(TerminalType, DumbOrUnknownIsRefusedBeforeTouchingTheTerminal) {
  for (const char* term : {"TERM=dumb", "TERM=no-such-terminal", "TERM=", "TERM"}) {
    TemporaryDirectory dir;
    PtySession session({.env = {term}, .workDir = dir.Path()});
    ASSERT_TRUE(session.WaitForExit()) << term;
    EXPECT_NE(session.ExitCode(), 0) << term;
    EXPECT_TRUE(session.ModesRestored()) << term;
    EXPECT_TRUE(session.Output().starts_with("orivane: ")) << term << ": " << session.Output();
    EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << term;
  }
}

// Each refusal says why on one line in the program's one form: the name, the words, no full stop.
TEST(TerminalType, RefusalSaysWhyInTheProgramsOneForm) {
  struct Case {
    std::vector<std::string> env;
    std::string words;
  };
  const Case cases[] = {
      {{"TERM=dumb"},
       "cannot draw its screen here: the terminal type \"dumb\" cannot move the cursor around "
       "the screen"},
      {{"TERM=no-such-terminal"},
       "cannot draw its screen here: the terminal type \"no-such-terminal\" has no terminfo "
       "entry"},
      {{"TERM"}, "cannot draw its screen here: TERM is not set, so the terminal type is unknown"},
      {{"ORIVANE_CHARSET=no-such-set"},
       "ORIVANE_CHARSET=no-such-set is not a character set it can use (one iconv knows that keeps "
       "ASCII as it is, such as UTF-8 or ISO-8859-1)"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    PtySession session({.env = c.env, .workDir = dir.Path()});
    ASSERT_TRUE(session.WaitForExit()) << c.env[0];
    EXPECT_EQ(session.ExitCode(), 1) << c.env[0];
    // The terminal's line discipline makes the line end CR LF.
    EXPECT_EQ(session.Output(), "orivane: " + c.words + "\r\n") << c.env[0];
  }
}

// Keyboard on a terminal but output into a file: no screen to draw on, and no text arriving on
// standard input for the scripting mode either. Said, with where to look instead, status 1.
TEST(TerminalType, OutputNotATerminalIsRefusedWithAMessage) {
  TemporaryDirectory dir;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string terminal = ::ptsname(master);
  const std::string err = dir / "stderr";
  const std::string out = dir / "stdout";
  const int keyboard = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(keyboard, 0);
  ASSERT_GE(output, 0);
  ASSERT_GE(errors, 0);
  const Child child = StartChild({.argv = {ORIVANE_BINARY},
                                  .env = {"TERM=xterm-256color"},
                                  .in = keyboard,
                                  .out = output,
                                  .err = errors});
  for (const int fd : {keyboard, output, errors}) ::close(fd);
  ASSERT_GT(child.pid, 0);
  const int status = WaitForChild(child.pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ::close(master);
  std::stringstream message;
  message << std::ifstream(err).rdbuf();
  EXPECT_NE(message.str().find("needs a terminal"), std::string::npos) << message.str();
  EXPECT_NE(message.str().find("orivane --help"), std::string::npos) << message.str();
  EXPECT_EQ(message.str(),
            "orivane: needs a terminal: standard input and standard output must both be one\n"
            "orivane: to write a banner from a script, see 'orivane --help'\n");
  EXPECT_EQ(std::filesystem::file_size(out), 0u);
}

}  // namespace
}  // namespace orivane::support
