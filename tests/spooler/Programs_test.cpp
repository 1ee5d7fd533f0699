// The spooler's programs as they are run: a question's answer is bounded in time and size, what
// the program leaves running goes with it, and a signal that asks us to end is passed on to the
// program that runs, which is waited for.
#include "spooler/Programs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/Files.h"
#include "support/HungProgram.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using namespace std::chrono_literals;

struct QuestionCase {
  const char* name;
  const char* script;  // the program's body; PIDS is a file it may note processes in
  Answer::Kind kind;
  const char* text;  // the answer, when it is given
};

class Questions : public testing::TestWithParam<QuestionCase> {};

// A short patience and a small limit, so that the cases are quick.
constexpr AnswerLimits kLimits{200ms, 16};

TEST_P(Questions, AreAnsweredWithinTheirBoundsOrGivenUp) {
  const QuestionCase& c = GetParam();
  support::TemporaryDirectory dir;
  const std::string pids = dir / "pids";
  support::WriteFile(dir / "asked",
                     "#!/bin/sh\nPIDS='" + pids + "'\necho $$ >> \"$PIDS\"\n" + c.script, 0755);

  const auto start = std::chrono::steady_clock::now();
  const Answer answer = CaptureOutput({dir / "asked"}, {}, kLimits);
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(answer.kind, c.kind);
  if (c.kind == Answer::kGiven) {
    EXPECT_EQ(answer.text, c.text);
  }
  EXPECT_LT(took, 5s) << "the answer is not waited for past the patience";
  // Neither the program nor anything it started is left running.
  std::ifstream noted(pids);
  for (pid_t pid; noted >> pid;) {
    EXPECT_TRUE(support::EndsSoon(pid)) << pid;
    if (support::StillRuns(pid)) ::kill(pid, SIGKILL);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Questions,
    testing::Values(
        QuestionCase{"Answers", "printf hello\n", Answer::kGiven, "hello"},
        QuestionCase{"AnswersAtTheLimit", "printf 0123456789abcdef\n", Answer::kGiven,
                     "0123456789abcdef"},
        QuestionCase{"SaysOneByteTooMany", "printf 0123456789abcdefg\n", Answer::kTooLong, ""},
        QuestionCase{"NeverStops", "exec yes\n", Answer::kTooLong, ""},
        QuestionCase{"Hangs", "exec sleep 60\n", Answer::kTooSlow, ""},
        QuestionCase{"HangsAfterAnswering", "printf hi\nexec sleep 60\n", Answer::kTooSlow, ""},
        QuestionCase{"HangsWithItsOutputClosed", "exec >&-\nexec sleep 60\n", Answer::kTooSlow, ""},
        // What it started hangs with it, and goes with it.
        QuestionCase{"HangsWaitingForItsOwn", "sleep 60 &\necho $! >> \"$PIDS\"\nwait\n",
                     Answer::kTooSlow, ""},
        // Its answer is whole once it has ended, whoever still holds its output.
        QuestionCase{"LeavesAProgramHoldingItsOutput",
                     "sleep 60 &\necho $! >> \"$PIDS\"\nprintf done\n", Answer::kGiven, "done"},
        QuestionCase{"RefusesWithAStatus", "printf no\nexit 3\n", Answer::kRefused, ""},
        QuestionCase{"EndsBySignal", "kill -KILL $$\n", Answer::kRefused, ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(Questions, OfAProgramNotThereAreRefused) {
  EXPECT_EQ(CaptureOutput({"/nonexistent/lpstat"}).kind, Answer::kRefused);
}

// A caller with a SIGTERM handler of its own: the signal reaches the running program, which is
// waited for; then the handler runs, the call says it was interrupted, and no program is started
// afterwards. (In a process of its own: no later test could start a program.)
volatile sig_atomic_t handled = 0;

void Handle(int signal) { handled = signal; }

TEST(SignalsPassedOn, ReachTheProgramThenTheCallersHandler) {
  support::TemporaryDirectory dir;
  const std::filesystem::path pidFile = dir.Path() / "hung.pid";
  support::WriteHungProgram(dir.Path() / "lp", pidFile);
  const std::string after = dir / "after";
  support::WriteFile(after, "#!/bin/sh\n: > '" + (dir / "after-ran") + "'\n", 0755);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::signal(SIGTERM, Handle);
        std::thread sender([&] {
          if (const std::optional<pid_t> hung = support::WaitForHungProgram(pidFile)) {
            ::kill(::getpid(), SIGTERM);
          }
        });
        const int input = ::open("/dev/null", O_RDONLY);
        const ProgramEnd ended = RunWithInput({(dir.Path() / "lp").string()}, input);
        sender.join();
        pid_t hung = 0;
        std::ifstream(pidFile) >> hung;
        const bool passedOn = ended.kind == ProgramEnd::kInterrupted && ended.value == SIGTERM &&
                              handled == SIGTERM && hung > 0 && !support::StillRuns(hung);
        const ProgramEnd next = RunWithInput({after}, input);
        const bool noneAfter = next.kind == ProgramEnd::kInterrupted &&
                               !std::filesystem::exists(dir.Path() / "after-ran");
        std::fprintf(stderr, "passed on %d, none after %d\n", passedOn, noneAfter);
        // The death test's process made a directory of its own, which _Exit would leave behind.
        std::error_code ignored;
        std::filesystem::remove_all(dir.Path(), ignored);
        std::_Exit(passedOn && noneAfter ? 0 : 1);
      },
      testing::ExitedWithCode(0), "passed on 1, none after 1");
}

}  // namespace
}  // namespace orivane
