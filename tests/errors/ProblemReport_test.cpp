// The one form of what the program says on standard error, whichever way it runs.

#include "errors/ProblemReport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace orivane::support {
namespace {

TEST(ProblemReport, NameColonWordsLineEndAndNoFullStop) {
  struct Case {
    std::string words;
    std::string line;
  };
  const Case cases[] = {
      {"needs a terminal", "orivane: needs a terminal\n"},
      // Words that end in a file name or a quoted value get nothing added behind them.
      {"'A.BAN': No space left on device", "orivane: 'A.BAN': No space left on device\n"},
      {"invalid scale '4': it is 1, 2 or 3", "orivane: invalid scale '4': it is 1, 2 or 3\n"},
      {"", "orivane: \n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProblemLine(c.words), c.line) << c.words;
}

TEST(ProblemReport, SystemFailureIsWhatThenTheSystemsWords) {
  EXPECT_EQ(SystemFailure("standard output", ENOSPC), "standard output: No space left on device");
  EXPECT_EQ(SystemFailure("'x'", ENOENT), "'x': No such file or directory");
}

TEST(ProblemReport, ReportProblemWritesTheLineToStandardError) {
  testing::internal::CaptureStderr();
  ReportProblem("the file-size signal could not be ignored: Invalid argument");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "orivane: the file-size signal could not be ignored: Invalid argument\n");
}

}  // namespace
}  // namespace orivane::support
