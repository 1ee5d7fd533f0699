// No wait of the run can hold it: a backlog of beeps, a full sound queue, a print command that
// hangs. Each still gives way at once to ESC where ESC is a key, to SIGTERM and SIGHUP, and to
// the terminal going away.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/Files.h"
#include "support/ProcessStat.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"

namespace orivane::support {
namespace {

using namespace std::chrono_literals;

// Well beyond what the run needs, well below what a backlog of beeps used to cost (25 s and more).
constexpr auto kPrompt = 3s;

std::string Repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

struct BacklogCase {
  const char* name;
  std::string reachPrompt;  // typed at the first prompt to reach the one the backlog goes to
  std::string refused;      // keys that prompt refuses, typed as one paste
};

void PrintTo(const BacklogCase& c, std::ostream* out) { *out << c.name; }

const BacklogCase kBacklogs[] = {
    {"LettersAtTheScalePrompt", "\r", Repeated("x", 100)},
    // The euro sign has no code page 437 form: refused before any prompt sees it.
    {"CharactersWithoutAPcFormAtTheFillPrompt", "", Repeated("\xe2\x82\xac", 200)},
};

class RefusedKeyBacklog : public testing::TestWithParam<BacklogCase> {};

TEST_P(RefusedKeyBacklog, EscStillAbortsAtOnce) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send(GetParam().reachPrompt);
  session.Send(GetParam().refused + "\x1b");
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.Screen().Contains("Operator Aborted!"); }, kPrompt));
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.ExitCode(), 0);
}

TEST_P(RefusedKeyBacklog, SigtermStillEndsTheRunAtOnce) {
  TemporaryDirectory dir;
  PtySession session({.workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send(GetParam().reachPrompt);
  session.Send(GetParam().refused);
  ASSERT_FALSE(session.WaitForExit(300ms));  // the keys are in
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.TermSignal(), SIGTERM);
  EXPECT_TRUE(session.ModesRestored());
}

// The answer Y after a backlog of refused keys starts the print command at once: the beeps not
// yet sounding are dropped, not waited out (eight seconds). The bell keeps the tones' time.
TEST_P(RefusedKeyBacklog, YStartsThePrintCommandAtOnce) {
  TemporaryDirectory dir;
  const std::string comspec = dir / "comspec";
  WriteFile(comspec, "#!/bin/sh\n: > started\n", 0755);
  PtySession session({.env = {"ORIVANE_SOUND=bell", "COMSPEC=" + comspec}, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send(GetParam().reachPrompt);
  session.Send(GetParam().refused);
  session.Send(GetParam().reachPrompt.empty() ? "\r1A\r\r" : "1A\r\r");
  ASSERT_TRUE(session.WaitForText(12, 2, "Print A.BAN now?", kPrompt));
  session.Send("Y");
  EXPECT_TRUE(session.WaitUntil([&] { return std::filesystem::exists(dir / "started"); }, kPrompt));
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pastes, RefusedKeyBacklog, testing::ValuesIn(kBacklogs),
                         [](const auto& instance) { return std::string(instance.param.name); });

struct BellTextCase {
  const char* name;
  const char* sound;  // ORIVANE_SOUND
  int bells;          // Ctrl+G typed into the banner text
  const char* key;    // typed after them: ENTER, ESC, or Ctrl+C and a key to echo
};

void PrintTo(const BellTextCase& c, std::ostream* out) { *out << c.name; }

const BellTextCase kBellTexts[] = {
    {"EnterReachesThePrintQuestion", "bell", 40, "\r"},
    {"EscAbandonsTheRun", "bell", 200, "\x1b"},
    {"CtrlCBreaksTheRun", "bell", 200, "\x03x"},
    {"EnterReachesThePrintQuestionWithSoundOff", "off", 40, "\r"},
    {"EscAbandonsTheRunWithSoundOff", "off", 200, "\x1b"},
    {"CtrlCBreaksTheRunWithSoundOff", "off", 200, "\x03x"},
};

class BellsInTheText : public testing::TestWithParam<BellTextCase> {};

// Ctrl+G in the banner text is taken, and beeps where it is echoed and again on the progress line.
// Those beeps never wait for room in the sound queue, an abandoned run drops those not yet
// sounding, and with the sound off nothing waits at all: 40 of them held the print question
// twelve seconds back, and ESC after 200 ended the run nearly a minute later.
TEST_P(BellsInTheText, NeverHoldTheRun) {
  TemporaryDirectory dir;
  PtySession session(
      {.env = {std::string("ORIVANE_SOUND=") + GetParam().sound}, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\r1A\r");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().CursorRow() == 9; }));
  session.Send(Repeated("\x07", GetParam().bells));
  // Read and echoed before the key: Ctrl+C is a signal, which would overtake them.
  ASSERT_FALSE(session.WaitForExit(300ms));
  session.Send(GetParam().key);
  if (std::string_view(GetParam().key) == "\r") {
    // The finish that follows keeps every tone queued, as the normal end of a run does.
    EXPECT_TRUE(session.WaitForText(12, 2, "Print A.BAN now?", kPrompt));
    return;
  }
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.ExitCode(), 0);
  EXPECT_TRUE(session.ModesRestored());
}

INSTANTIATE_TEST_SUITE_P(Texts, BellsInTheText, testing::ValuesIn(kBellTexts),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Ctrl+G in the banner text is taken, and its echo beeps: 32 of them fill the sound queue, and a
// finish waits for them all to sound (eight seconds where the tones keep their time, as the bell
// does). That wait, too, gives way to SIGTERM.
TEST(FullSoundQueue, SigtermCutsTheEndingsWaitShortKeepingTheFile) {
  TemporaryDirectory dir;
  PtySession session({.env = {"ORIVANE_SOUND=bell"}, .workDir = dir.Path()});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\r1A\r");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().CursorRow() == 9; }));
  session.Send(Repeated("\x07", 32) + "\r");
  ASSERT_TRUE(session.WaitForText(12, 2, "Print A.BAN now?", kPrompt));
  session.Send("n");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Screen().Contains("Finished!"); }));
  session.Signal(SIGTERM);
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.TermSignal(), SIGTERM);
  EXPECT_TRUE(std::filesystem::exists(dir / "A.BAN"));
  EXPECT_TRUE(session.ModesRestored());
}

// Gone, or a zombie no one has reaped yet (the test's container may not reap orphans).
bool ProcessGone(pid_t process) {
  const std::optional<ProcessStat> stat = ReadProcessStat(process);
  return !stat || stat->Ended();
}

enum class Ending { kSigterm, kSighup, kTerminalCloses, kCtrlBackslash };

struct HungCommandCase {
  const char* name;
  const char* script;  // after the line that notes its pid
  Ending ending;
  int deathSignal;  // what the run dies of
};

void PrintTo(const HungCommandCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kSleeps = "exec sleep 30\n";
constexpr const char* kIgnoresEverything =
    "trap '' TERM HUP INT QUIT TSTP\nwhile :; do sleep 0.05; done\n";

const HungCommandCase kHungCommands[] = {
    {"SleepingGetsSigterm", kSleeps, Ending::kSigterm, SIGTERM},
    {"SleepingGetsSighup", kSleeps, Ending::kSighup, SIGHUP},
    {"DeafToSignalsIsKilledAfterSigterm", kIgnoresEverything, Ending::kSigterm, SIGTERM},
    {"DeafToSignalsIsKilledAfterSighup", kIgnoresEverything, Ending::kSighup, SIGHUP},
    {"SleepingWhenTheTerminalClosesUnannounced", kSleeps, Ending::kTerminalCloses, SIGHUP},
    {"DeafWhenTheTerminalClosesUnannounced", kIgnoresEverything, Ending::kTerminalCloses, SIGHUP},
    // Ctrl+\ goes to the command, which has the terminal; ended by it, it takes the run along.
    {"EndedByCtrlBackslashTakesTheRunAlong", kSleeps, Ending::kCtrlBackslash, SIGQUIT},
};

class HungPrintCommand : public testing::TestWithParam<HungCommandCase> {};

// The answer Y hands the (empty) banner to COMSPEC, a script that never ends by itself.
TEST_P(HungPrintCommand, EndsWithTheRunAndTheRunEndsAsForItsSignal) {
  const rlimit noCore{0, 0};
  rlimit savedCore{};
  ::getrlimit(RLIMIT_CORE, &savedCore);
  ::setrlimit(RLIMIT_CORE, &noCore);  // Ctrl+\ would leave a core file

  TemporaryDirectory dir;
  const std::string comspec = dir / "comspec";
  WriteFile(comspec, std::string("#!/bin/sh\necho $$ > command.pid\n") + GetParam().script, 0755);
  const bool unannounced = GetParam().ending == Ending::kTerminalCloses;
  PtySession session(
      {.env = {"COMSPEC=" + comspec}, .workDir = dir.Path(), .leaderIgnoresHangUp = unannounced});
  ASSERT_TRUE(AtFirstKeyWait(session));
  session.Send("\r1A\r\rY");
  pid_t command = 0;
  ASSERT_TRUE(session.WaitUntil([&] {
    std::ifstream(dir / "command.pid") >> command;
    return command > 0;
  }));
  switch (GetParam().ending) {
    case Ending::kSigterm:
      session.Signal(SIGTERM);
      break;
    case Ending::kSighup:
      session.Signal(SIGHUP);
      break;
    case Ending::kTerminalCloses:
      session.CloseTerminal();
      break;
    case Ending::kCtrlBackslash:
      session.Send("\x1c");
      break;
  }
  ASSERT_TRUE(session.WaitForExit(kPrompt));
  EXPECT_EQ(session.TermSignal(), GetParam().deathSignal);
  EXPECT_TRUE(session.WaitUntil([&] { return ProcessGone(command); }, 1s))
      << "the command outlived the run";
  if (!unannounced) {
    EXPECT_TRUE(session.ModesRestored());
  }
  ::setrlimit(RLIMIT_CORE, &savedCore);
}

INSTANTIATE_TEST_SUITE_P(Commands, HungPrintCommand, testing::ValuesIn(kHungCommands),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane::support
