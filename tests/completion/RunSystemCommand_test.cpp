#include "completion/RunSystemCommand.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "completion/CompletionTestSupport.h"
#include "completion/SpawnErrorNumber.h"
#include "support/BytesTesting.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::Ending;
using support::RunToEnd;

class RunSystemCommandTest : public testing::Test {
 protected:
  support::TemporaryDirectory dir{support::TemporaryDirectory::kMoveIn};
  support::FakeInterpreter interpreter{dir};
  support::HeadlessConsole headless;
  Console& console = *headless.console;
};

TEST_F(RunSystemCommandTest, StartsTheInterpreterWithSlashCAndTheLineAsOneArgument) {
  console.MoveCursor(4, 1);

  // The interpreter's exit status (3) is not looked at.
  const Ending ending =
      RunToEnd([&] { RunSystemCommand(console, interpreter.Program(), "PRINT A B.BAN"); });

  EXPECT_FALSE(ending.error);
  EXPECT_EQ(interpreter.Arguments(), "/C\nPRINT A B.BAN\n");
  EXPECT_EQ(interpreter.WorkingDir(), std::filesystem::current_path().string() + "\n");
  EXPECT_EQ(headless.backend.ExternalCommands(), 1);
  EXPECT_EQ(headless.Screen().CursorRow(), 4);  // the program's cursor is where it was
  EXPECT_EQ(headless.Screen().CursorColumn(), 1);
}

TEST_F(RunSystemCommandTest, LineWithShellCharactersReachesTheInterpreterUntouched) {
  const Bytes line = "PRINT $(touch pwned);`touch pwned2` *";
  RunToEnd([&] { RunSystemCommand(console, interpreter.Program(), line); });
  EXPECT_EQ(support::BytesOf(interpreter.Arguments()), "/C\n" + line + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
}

// The interpreter is handed to the phase; its environment names it as COMSPEC whatever the run's
// own environment says, as a PC's names the interpreter it runs.
TEST_F(RunSystemCommandTest, TheInterpretersEnvironmentNamesItAsComspec) {
  for (const std::optional<std::string>& runs :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("/bin/false")}) {
    support::ScopedEnv comspec("COMSPEC", runs);
    RunToEnd([&] { RunSystemCommand(console, interpreter.Program(), "PRINT X.BAN"); });
    EXPECT_EQ(interpreter.Comspec(), interpreter.Program()) << runs.value_or("(none)");
  }
}

TEST_F(RunSystemCommandTest, InterpreterStartsWithNoSignalIgnoredOrBlocked) {
  // Perl, not sh: the shell clears its signal mask itself and would hide a leaked one.
  const std::string program = dir / "signals.pl";
  const std::string record = dir / "signals";
  support::WriteFile(program,
                     "#!/usr/bin/perl\n"
                     "open(my $in, '<', '/proc/self/status') or die;\n"
                     "open(my $out, '>', '" +
                         record +
                         "') or die;\n"
                         "print $out grep { /^Sig(Blk|Ign):/ } <$in>;\n",
                     0755);
  // The program ignores SIGXFSZ for its banner file and a terminal may block signals for itself.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  sigset_t usr1;
  sigset_t oldMask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);

  RunToEnd([&] { RunSystemCommand(console, program, "PRINT X.BAN"); });

  ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  // One bit per signal, signal n at bit n - 1. Only the classic signals count: the C library keeps
  // a few real-time ones of its own.
  std::istringstream status(support::ReadFile(record));
  std::string label;
  std::string blocked;
  std::string ignored;
  status >> label >> blocked >> label >> ignored;
  ASSERT_FALSE(ignored.empty()) << "the interpreter did not run";
  constexpr unsigned long long kClassic = (1ull << 31) - 1;
  constexpr unsigned long long kPerlIgnores = 1ull << (SIGFPE - 1);  // at its own start-up
  EXPECT_EQ(std::stoull(blocked, nullptr, 16) & kClassic, 0u) << blocked;
  EXPECT_EQ(std::stoull(ignored, nullptr, 16) & kClassic & ~kPerlIgnores, 0u) << ignored;
}

// Where the backend asks for it, the interpreter starts a process group of its own (a job, as a
// shell starts one), so that an ending can signal everything it starts; else it stays in ours.
TEST_F(RunSystemCommandTest, StartsAProcessGroupOfItsOwnWhereTheBackendAsks) {
  const std::string program = dir / "group.sh";
  support::WriteFile(program,
                     "#!/bin/sh\necho $$ > '" + (dir / "pid") +
                         "'\n"
                         "cut -d' ' -f5 /proc/$$/stat > '" +
                         (dir / "group") + "'\n",
                     0755);
  for (const bool ownGroup : {true, false}) {
    headless.backend.commandStart = CommandStart{ownGroup, -1};
    RunToEnd([&] { RunSystemCommand(console, program, "PRINT X.BAN"); });
    const std::string pid = support::ReadFile(dir / "pid");
    const std::string group = support::ReadFile(dir / "group");
    ASSERT_FALSE(pid.empty());
    if (ownGroup) {
      EXPECT_EQ(group, pid);
    } else {
      EXPECT_EQ(group, std::to_string(::getpgrp()) + "\n");
    }
  }
}

struct StartFailure {
  const char* name;
  // The interpreter as COMSPEC names it, or nullptr for none; "@" stands for the test's directory.
  const char* comspec;
  int expected;
};

class StartFailureTest : public RunSystemCommandTest,
                         public testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailureTest, IsARunTimeErrorWithItsNumber) {
  const StartFailure& c = GetParam();
  support::WriteFile(dir / "plain.txt", "echo not a program\n", 0644);
  support::WriteFile(dir / "garbage",
                     std::string("\x7f"
                                 "ELF-not-really\n"),
                     0755);
  std::optional<std::string> value;
  if (c.comspec) {
    value = c.comspec;
    if (value->starts_with("@")) value = dir.Path().string() + value->substr(1);
  }

  const Ending ending = RunToEnd([&] { RunSystemCommand(console, value, "PRINT X.BAN"); });

  EXPECT_EQ(ending.error, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailureTest,
    testing::Values(StartFailure{"NoComspec", nullptr, 5}, StartFailure{"EmptyComspec", "", 5},
                    StartFailure{"MissingFile", "@/command.com", 53},
                    StartFailure{"MissingDirectory", "@/dos/command.com", 76},
                    StartFailure{"FileAsDirectory", "@/plain.txt/command.com", 76},
                    StartFailure{"NotExecutable", "@/plain.txt", 75},
                    StartFailure{"NotAProgram", "@/garbage", 75},
                    StartFailure{"Directory", "@", 75}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(SpawnErrorNumber, FailuresThatCannotBeStagedMapByTable) {
  const struct {
    int error;
    int number;
  } cases[] = {{ENOMEM, 7}, {E2BIG, 7}, {EMFILE, 67}, {ENFILE, 67}, {ETXTBSY, 51}, {EIO, 57}};
  for (const auto& c : cases) EXPECT_EQ(SpawnErrorNumber(c.error, "/bin/sh"), c.number) << c.error;
}

}  // namespace
}  // namespace orivane
