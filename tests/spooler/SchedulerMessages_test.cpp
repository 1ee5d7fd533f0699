// What the user is told when the scheduler does not take a job as asked, with a real CUPS
// scheduler of the test's own (support/PrivateScheduler.h): one row a message, each said alike by
// orivane --print and by orivane-comspec's PRINT.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/Files.h"
#include "support/PrivateScheduler.h"
#include "support/ProgramRunner.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::PrivateScheduler;

const std::string kOrivane = std::string(ORIVANE_BUILD_DIR) + "/orivane";
const std::string kComspec = std::string(ORIVANE_BUILD_DIR) + "/orivane-comspec";

// One state of the scheduler or queue, and what both programs must then say and return.
struct MessageCase {
  const char* name;
  bool running;                    // the scheduler started
  // A whole command line but for its last argument; empty means that nothing is run.
  std::vector<std::string> setUp;  // run against it first, the queue's name last
  int status;
  // Fragments rather than whole messages, each looked for on its own, so their order does not
  // matter.
  std::vector<std::string> said;    // all in what each program says
  std::vector<std::string> unsaid;  // none of it
};

class SchedulerMessages : public testing::TestWithParam<MessageCase> {
 protected:
  void SetUp() override {
    // Checked for every row, even the one that leaves the scheduler unstarted.
    if (::access(PrivateScheduler::kProgram, X_OK) != 0) {
      GTEST_SKIP() << "no CUPS scheduler at " << PrivateScheduler::kProgram;
    }
    // The order of the operands matters: Start() is called only for rows that want a running
    // scheduler, so NoScheduler gets past here with none.
    if (GetParam().running && !scheduler_.Start()) {
      GTEST_SKIP() << "the CUPS scheduler could not start here; its log:\n"
                   << scheduler_.StartLog();
    }
  }

  support::TemporaryDirectory dir_;
  // Declared after dir_, which it is built from: members are constructed in this order and
  // destroyed in reverse, so the directory outlives the scheduler.
  PrivateScheduler scheduler_{dir_};
};

TEST_P(SchedulerMessages, SayWhatTheSchedulerSays) {
  const MessageCase& c = GetParam();
  const std::string queue = "text";
  // For StoppedQueueKeepsTheJob this runs cupsdisable -r "paper jam in tray 2" text. It has to
  // succeed, or the programs would meet a queue in its ordinary state and the row would test
  // nothing.
  if (!c.setUp.empty()) {
    std::vector<std::string> argv = c.setUp;
    argv.push_back(queue);
    const support::ProgramResult done = support::RunProgram(argv, scheduler_.Client(queue));
    ASSERT_EQ(done.exitStatus, 0) << done.output;
  }
  support::WriteFile(dir_ / "HI.BAN", "#  #\r\n####\r\n\r\n");
  // Both programs run in turn against the same scheduler, with no reset between them, so a row's
  // state has to outlast the first one's job. In the stopped queue the second job simply joins the
  // first.
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{kOrivane, "-p", "-f", "#", "Hi"},
        std::vector<std::string>{kComspec, "/C", "PRINT", "HI.BAN"}}) {
    // The messages of the text route, which every queue takes.
    support::EnvChanges env = scheduler_.Client(queue);
    env.push_back("ORIVANE_PRINT_AS=text");
    const support::ProgramResult result = support::RunProgram(argv, env, dir_.Path().string());
    EXPECT_EQ(result.exitStatus, c.status) << argv[0] << "\n" << result.output;
    // The fragments are searched for in the unwrapped text, while a failure shows the output as
    // the program wrote it.
    const std::string said = support::Unwrapped(result.output);
    for (const std::string& words : c.said) {
      EXPECT_NE(said.find(words), std::string::npos) << argv[0] << "\n" << result.output;
    }
    for (const std::string& words : c.unsaid) {
      EXPECT_EQ(said.find(words), std::string::npos) << argv[0] << "\n" << result.output;
    }
  }
}

// A stopped queue still takes the job, hence status 0, while a rejecting one gives 1. The job's
// name is matched only up to "text-", as its number differs between the two programs. The reason
// given to -r must come back in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerMessages,
    testing::Values(MessageCase{"NoScheduler",
                                false,
                                {},
                                1,
                                {"no print scheduler is running (lpstat -r checks for one)",
                                 "printing needs a running CUPS scheduler"},
                                {"refused the job"}},
                    MessageCase{"StoppedQueueKeepsTheJob",
                                true,
                                {"/usr/sbin/cupsdisable", "-r", "paper jam in tray 2"},
                                0,
                                {"text is stopped; the job is queued until it is started again: "
                                 "paper jam in tray 2",
                                 "sent to text as job text-"},
                                {"printing needs"}},
                    MessageCase{"RejectingQueueRefuses",
                                true,
                                {"/usr/sbin/cupsreject", "-r", "out of toner"},
                                1,
                                {"text is not accepting jobs: out of toner", "printing needs"},
                                {"refused the job"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
