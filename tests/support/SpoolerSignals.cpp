#include "support/SpoolerSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "support/Files.h"
#include "support/HungProgram.h"

namespace orivane::support {

const std::vector<HungSpooler> kHungSpoolers{
    {"LpSigint", "lp", SIGINT, false},
    {"LpSigterm", "lp", SIGTERM, false},
    {"LpSighup", "lp", SIGHUP, false},
    {"LpstatSigint", "lpstat", SIGINT, false},
    {"LpstatSigterm", "lpstat", SIGTERM, false},
    {"LpstatSighup", "lpstat", SIGHUP, false},
    {"LpoptionsSigint", "lpoptions", SIGINT, false},
    {"LpoptionsSigterm", "lpoptions", SIGTERM, false},
    {"LpoptionsSighup", "lpoptions", SIGHUP, false},
    {"DeafLpSigterm", "lp", SIGTERM, true},
    {"DeafLpoptionsSighup", "lpoptions", SIGHUP, true},
};

void ExpectSignalPassedOn(const std::vector<std::string>& argv, const HungSpooler& hung,
                          const TemporaryDirectory& dir) {
  const std::filesystem::path bin = dir.Path() / "bin";
  const std::filesystem::path tmp = dir.Path() / "tmp";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(tmp);
  // Reads its input to the end, so that a program writing to it through a pipe does not get
  // SIGPIPE.
  WriteFile(bin / "lp", "#!/bin/sh\ncat > /dev/null\necho 'request id is PRN-1 (1 file(s))'\n",
            0755);
  WriteFile(bin / "lpstat", "#!/bin/sh\necho 'system default destination: office'\n", 0755);
  WriteFile(bin / "lpoptions",
            "#!/bin/sh\n"
            "if [ \"$3\" = -l ]; then echo 'PageSize/Media Size: *A4'; else echo copies=1; fi\n",
            0755);
  const std::filesystem::path pidFile = dir.Path() / "hung.pid";
  // Comes after the three scripts, as it replaces the one of the same name.
  WriteHungProgram(bin / hung.program, pidFile, hung.deaf);

  BackgroundProgram program(argv,
                            {"PATH=" + bin.string() + ":/usr/bin:/bin", "TMPDIR=" + tmp.string()},
                            dir.Path(), dir.Path() / "output");
  // The signal has to wait for this: sent earlier, it could end the program before the spooler's
  // program was started.
  const std::optional<pid_t> hungPid = WaitForHungProgram(pidFile);
  ASSERT_TRUE(hungPid) << hung.program << " did not start: " << ReadFile(dir.Path() / "output");
  ::kill(program.Pid(), hung.signal);

  const std::optional<BackgroundProgram::End> end = program.WaitForEnd();
  ASSERT_TRUE(end) << "it did not end";
  EXPECT_EQ(end->signal, hung.signal) << "it ends as the signal ends it, status " << end->exitStatus
                                      << ": " << ReadFile(dir.Path() / "output");
  // A check that does not stop here, so that the next line can still kill what was left running.
  EXPECT_FALSE(StillRuns(*hungPid)) << hung.program << " is left running";
  if (StillRuns(*hungPid)) ::kill(*hungPid, SIGKILL);
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "left in the temporary directory";
}

}  // namespace orivane::support
