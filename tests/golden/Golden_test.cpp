// Whole scripted runs of the main sequence, painted by the real painter for one terminal and
// compared with their recordings under tests/golden/recordings: what a change of the code must
// not change. README.md beside this file says how to make the recordings again on purpose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "golden/Recording.h"
#include "golden/Scenario.h"
#include "support/Files.h"
#include "support/PtySession.h"
#include "support/PtyWaits.h"
#include "support/TemporaryDirectory.h"
#include "terminal/Terminfo.h"

namespace orivane::support {
namespace {

constexpr std::string_view kRemake =
    "If the change is meant, make the recordings again: "
    "ORIVANE_REMAKE_GOLDEN=1 ctest --test-dir build -R '^golden\\.' (tests/golden/README.md)";

const std::filesystem::path kRecordings =
    std::filesystem::path(ORIVANE_SOURCE_DIR) / "tests" / "golden" / "recordings";

std::filesystem::path RecordingFile(const std::string& name) {
  return kRecordings / (name + ".txt");
}

bool Remaking() {
  const char* value = std::getenv("ORIVANE_REMAKE_GOLDEN");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

std::string_view LineAt(std::string_view text, std::size_t number) {
  std::size_t start = 0;
  for (std::size_t line = 1; line < number && start < text.size(); ++line) {
    start = std::min(text.find('\n', start), text.size()) + 1;
  }
  if (start >= text.size()) return {};
  return text.substr(start, std::min(text.find('\n', start), text.size()) - start);
}

// Where two texts part, as a reader of the failure wants it: the line's number, both versions of
// it and the column they differ at.
std::string FirstDifference(std::string_view recorded, std::string_view now) {
  const auto [r, n] = std::mismatch(recorded.begin(), recorded.end(), now.begin(), now.end());
  const auto offset = static_cast<std::size_t>(r - recorded.begin());
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(recorded.begin(), recorded.begin() + offset, '\n'));
  const std::size_t lineStart = recorded.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t column =
      offset - (lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1) + 1;
  return "first difference at line " + std::to_string(line) + ", column " + std::to_string(column) +
         ":\n  recorded: " + std::string(LineAt(recorded, line)) +
         "\n  now:      " + std::string(LineAt(now, line));
}

class GoldenRun : public testing::TestWithParam<Scenario> {};

TEST_P(GoldenRun, IsAsRecorded) {
  const Scenario& scenario = GetParam();
  const Recording recording = Record(scenario);
  // Nothing of one run, nor of the directory it ran in, reaches the next.
  ASSERT_EQ(Record(scenario).text, recording.text) << "two runs of the same scenario differ";

  const std::filesystem::path file = RecordingFile(scenario.name);
  if (Remaking()) {
    WriteFile(file, recording.text);
    std::cout << "made " << file.string() << " again\n";
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(file)) << "no recording " << file.string() << ". " << kRemake;
  const std::string recorded = ReadFile(file);
  if (recorded == recording.text) return;
  const std::filesystem::path now =
      std::filesystem::path(ORIVANE_BUILD_DIR) / "golden-now" / (scenario.name + ".txt");
  std::filesystem::create_directories(now.parent_path());
  WriteFile(now, recording.text);
  ADD_FAILURE() << scenario.name << " is not as recorded; "
                << FirstDifference(recorded, recording.text)
                << "\nThe whole run as it is now: " << now.string() << " (diff -u it with "
                << file.string() << ").\n"
                << kRemake;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenRun, testing::ValuesIn(Scenarios()),
                         [](const auto& instance) { return instance.param.name; });

// A recording whose scenario has gone would never be compared again; remaking takes it away.
TEST(GoldenRecordings, BelongToAScenarioEach) {
  std::set<std::string> names;
  for (const Scenario& scenario : Scenarios()) names.insert(scenario.name + ".txt");
  for (const auto& entry : std::filesystem::directory_iterator(kRecordings)) {
    const std::string name = entry.path().filename().string();
    if (names.contains(name)) continue;
    if (Remaking()) {
      std::filesystem::remove(entry.path());
      continue;
    }
    ADD_FAILURE() << entry.path().string() << " is the recording of no scenario. " << kRemake;
  }
}

// The profile the recordings are painted for is what the entry of its name says: the recordings
// stay the same on every machine, and this says when they stop standing for that terminal.
TEST(GoldenProfile, IsWhatTheXterm256colorEntrySays) {
  const TerminfoEntry entry = ReadTerminfo("xterm-256color", nullptr, -1);
  if (!entry.usable) GTEST_SKIP() << "no usable xterm-256color entry here: " << entry.problem;
  EXPECT_EQ(entry.traits.sixteenColors, kProfileTraits.sixteenColors);
  EXPECT_EQ(entry.traits.trueColor, kProfileTraits.trueColor);
  EXPECT_EQ(entry.traits.backColorErase, kProfileTraits.backColorErase);
  EXPECT_EQ(entry.traits.cursorStyle, kProfileTraits.cursorStyle);
  EXPECT_EQ(entry.traits.linuxConsole, kProfileTraits.linuxConsole);
  const CursorControls cursor = ProfileCursorControls();
  EXPECT_EQ(entry.cursor.colorSet, cursor.colorSet);
  EXPECT_EQ(entry.cursor.colorReset, cursor.colorReset);
}

// The built program on a pseudo-terminal of the same profile starts with the recorded start bytes
// and ends with the recorded give-back: the recorder puts them together as the program's terminal
// host does. (The frames between depend on time there, so they are not compared.)
struct PtyCase {
  std::string scenario;
  bool (*drive)(PtySession& session);
};

void PrintTo(const PtyCase& pty, std::ostream* out) { *out << pty.scenario; }

const Scenario& ScenarioNamed(const std::string& name) {
  const auto& scenarios = Scenarios();
  const auto found = std::find_if(scenarios.begin(), scenarios.end(),
                                  [&](const Scenario& scenario) { return scenario.name == name; });
  if (found == scenarios.end()) throw std::logic_error("no scenario " + name);
  return *found;
}

class GoldenOnATerminal : public testing::TestWithParam<PtyCase> {};

TEST_P(GoldenOnATerminal, StartsAndGivesBackAsRecorded) {
  const Recording recording = Record(ScenarioNamed(GetParam().scenario));
  TemporaryDirectory dir;
  // A terminal that answers as the recordings have it.
  PtySession session({.rows = kProfileRows,
                      .columns = kProfileColumns,
                      .workDir = dir.Path(),
                      .answers = PtyAnswers::kShapeAndAttributes});
  ASSERT_TRUE(GetParam().drive(session)) << session.Output();
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitCode(), 0);
  const std::string& output = session.Output();
  EXPECT_TRUE(output.starts_with(recording.start)) << output.substr(0, 40);
  EXPECT_TRUE(output.ends_with(recording.giveBack))
      << output.substr(output.size() - std::min<std::size_t>(output.size(), 40));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenOnATerminal,
                         testing::Values(PtyCase{"esc_at_fill_prompt",
                                                 [](PtySession& session) {
                                                   if (!AtFirstKeyWait(session)) return false;
                                                   session.Send("\x1b");
                                                   return true;
                                                 }},
                                         PtyCase{"finish_at_scale_1",
                                                 [](PtySession& session) {
                                                   if (!AtPrintQuestion(session, "X")) return false;
                                                   session.Send("N");
                                                   return true;
                                                 }}),
                         [](const auto& instance) { return instance.param.scenario; });

}  // namespace
}  // namespace orivane::support
