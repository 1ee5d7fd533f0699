#include "completion/Endings.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "completion/CompletionTestSupport.h"
#include "console/Speaker.h"
#include "support/BytesTesting.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::Ending;
using support::RunToEnd;

constexpr Cell kPlain{' ', 7, 0, false};

class EndingsTest : public testing::Test {
 protected:
  // The screen as a phase might leave it: every row marked, a cursor shape of its own, odd colours.
  void FillScreen() {
    for (int row = 1; row <= 25; ++row) {
      console.MoveCursor(row, 1);
      console.WriteText(support::BytesOf("row" + std::to_string(row)));
      console.MoveCursor(row, 80);
      console.WriteText("Z");  // column 80 is outside every blanked stretch
    }
    console.SetColors(14, 3, 0);
  }
  int Beeps() {
    int beeps = 0;
    for (const Tone& tone : headless.SoundedTones()) beeps += tone == Speaker::kBeep;
    return beeps;
  }
  bool Clicked() {
    for (const Tone& tone : headless.SoundedTones()) {
      if (tone.frequency == 4000) return true;
    }
    return false;
  }

  support::HeadlessConsole headless;
  Console& console = *headless.console;
  orivane::Run run{console};
  const Screen& screen = headless.Screen();
};

TEST_F(EndingsTest, AbortShowsTheMessageAndLandsTheBlanksOnTheNextRow) {
  support::TemporaryDirectory dir{support::TemporaryDirectory::kMoveIn};
  run.bannerFile.OpenBannerFile("EMPTY.BAN");
  FillScreen();
  console.MoveCursor(9, 40);

  const Ending ending = RunToEnd([&] { AbortRun(run); });

  EXPECT_EQ(ending.exitStatus, 0);
  EXPECT_EQ(headless.Text(12, 1, 19), " Operator Aborted! ");
  for (int column = 1; column <= 19; ++column) {
    EXPECT_EQ(screen.At(12, column).background, 4) << column;
    EXPECT_EQ(screen.At(12, column).foreground, 15) << column;
  }
  for (int column = 20; column <= 79; ++column) EXPECT_EQ(screen.At(12, column), kPlain) << column;
  EXPECT_EQ(screen.At(12, 80).byte, 'Z');  // the row was blanked up to column 79 only
  for (int column = 1; column <= 62; ++column) EXPECT_EQ(screen.At(13, column), kPlain) << column;
  EXPECT_EQ(headless.Text(13, 63, 5), "     ");
  EXPECT_EQ(headless.Text(14, 1, 5), "row14");
  EXPECT_EQ(headless.Text(15, 1, 5), "row15");
  EXPECT_EQ(headless.Text(11, 1, 5), "row11");
  EXPECT_EQ(screen.CursorRow(), 16);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_FALSE(run.bannerFile.IsOpen());
  EXPECT_TRUE(std::filesystem::exists(dir / "EMPTY.BAN"));
  EXPECT_EQ(std::filesystem::file_size(dir / "EMPTY.BAN"), 0u);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(Clicked());
}

TEST_F(EndingsTest, AbortBlanksRowThirteenEvenWhenItHeldText) {
  console.MoveCursor(13, 1);
  console.WriteText(Bytes(80, 'x'));
  RunToEnd([&] { AbortRun(run); });
  for (int column = 1; column <= 62; ++column) EXPECT_EQ(screen.At(13, column), kPlain) << column;
  EXPECT_EQ(headless.Text(13, 63, 18), Bytes(18, 'x'));
}

TEST_F(EndingsTest, FinishReplacesTheQuestionAndEndsAtRowFifteen) {
  FillScreen();
  console.SetColors(15, 0, 0);
  console.MoveCursor(12, 2);
  console.WriteText("Print ABC.BAN now?  (Y/N)  ");

  const Ending ending = RunToEnd([&] { FinishRun(run); });

  EXPECT_EQ(ending.exitStatus, 0);
  EXPECT_EQ(run.currentStage, 600);
  EXPECT_EQ(headless.Text(12, 1, 80), "Finished! " + Bytes(69, ' ') + "Z");
  for (int column = 1; column <= 79; ++column) {
    EXPECT_EQ(screen.At(12, column), (Cell{screen.At(12, column).byte, 15, 0, false})) << column;
  }
  EXPECT_EQ(headless.Text(13, 1, 5), "row13");
  EXPECT_EQ(headless.Text(14, 1, 5), "row14");
  EXPECT_EQ(screen.CursorRow(), 15);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_TRUE(Clicked());
}

// Where the report lands for a failure with the cursor on a given row.
struct ReportCase {
  const char* name;
  int failureRow;
  std::int16_t errorNumber;
  std::int16_t stageNumber;
  int bannerRow;  // rows after any scrolling
  int endRow;
  const char* errorLine;  // columns 1-20 of the row two below the banner
  const char* stageLine;
};

class ReportErrorTest : public EndingsTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(ReportErrorTest, WritesTheBannerAndBothNumbersBelowTheCursor) {
  const ReportCase& c = GetParam();
  support::TemporaryDirectory dir{support::TemporaryDirectory::kMoveIn};
  run.bannerFile.OpenBannerFile("PART.BAN");
  run.bannerFile.WriteBanner("kept");
  FillScreen();
  console.SetCursorShape(7, 8);
  console.MoveCursor(c.failureRow, 33);

  const Ending ending = RunToEnd([&] { ReportError(run, c.errorNumber, c.stageNumber); });

  EXPECT_EQ(ending.exitStatus, 0);
  EXPECT_TRUE(run.inReport);
  EXPECT_EQ(headless.Text(c.bannerRow, 1, 24), " **** ERROR Abort ****  ");
  for (int column = 1; column <= 23; ++column) {
    EXPECT_EQ(screen.At(c.bannerRow, column), (Cell{screen.At(c.bannerRow, column).byte, 15, 4}))
        << column;
  }
  EXPECT_EQ(headless.Text(c.bannerRow + 2, 1, 20), c.errorLine);
  EXPECT_EQ(headless.Text(c.bannerRow + 3, 1, 20), c.stageLine);
  EXPECT_EQ(screen.At(c.bannerRow + 2, 16), (Cell{screen.At(c.bannerRow + 2, 16).byte, 15, 0}));
  EXPECT_EQ(screen.CursorRow(), c.endRow);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_FALSE(Clicked());
  EXPECT_FALSE(run.bannerFile.IsOpen());
  EXPECT_EQ(support::ReadFile(dir / "PART.BAN"), "kept");
  EXPECT_EQ(headless.Text(25, 1, 5), "row25");  // row 25 never scrolls
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReportErrorTest,
    testing::Values(
        // The read-only banner file: the failure comes with the cursor on row 7.
        ReportCase{"FileCannotBeCreated", 7, 75, 160, 9, 15, "Error Number:  75   ",
                   "Errot Line:    160  "},
        ReportCase{"NegativeNumber", 3, -5, 0, 5, 11, "Error Number: -5    ",
                   "Errot Line:    0    "},
        // From row 24 every line end scrolls: the same layout, eight rows up from the bottom.
        ReportCase{"ScrollsFromRowTwentyFour", 24, 61, 202, 18, 24, "Error Number:  61   ",
                   "Errot Line:    202  "},
        // Row 25 is outside the scroll region; the first line end comes back to row 24.
        ReportCase{"FromRowTwentyFive", 25, 5, 470, 18, 24, "Error Number:  5    ",
                   "Errot Line:    470  "}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(EndingsTest, ReportScrollingMovesTheOldRowsUpByTheSameAmount) {
  FillScreen();
  console.MoveCursor(24, 1);
  RunToEnd([&] { ReportError(run, 61, 202); });
  EXPECT_EQ(headless.Text(16, 1, 5), "row24");  // eight line ends from row 24
  EXPECT_EQ(headless.Text(1, 1, 4), "row9");
  EXPECT_EQ(headless.Text(17, 1, 79), Bytes(79, ' '));
}

TEST_F(EndingsTest, ReportIsNeverEnteredTwice) {
  FillScreen();
  console.MoveCursor(7, 1);
  run.inReport = true;  // a report is already under way
  const Screen before = screen;

  const Ending ending = RunToEnd([&] { ReportError(run, 51, 202); });

  EXPECT_EQ(ending.exitStatus, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.RowBytes(row), before.RowBytes(row)) << row;
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(EndingsTest, BreakDuringTheReportEndsTheRunWithoutTheRest) {
  FillScreen();
  console.MoveCursor(5, 1);
  console.GetKeyboard().RaiseBreak();
  const Ending ending = RunToEnd([&] { ReportError(run, 75, 160); });
  EXPECT_EQ(ending.exitStatus, 0);
  EXPECT_EQ(headless.Text(7, 1, 5), "row7 ");  // the banner was never written
  EXPECT_TRUE(run.inReport);
}

// Ctrl+G in the banner text beeps when it is echoed. An abandoned run drops those beeps that have
// not started: with a full queue of them ESC ended the run eight seconds later.
TEST_F(EndingsTest, AbortDropsTheEchoBeepsNotYetSounding) {
  headless.tones->Hold();
  console.WriteText(Bytes(Speaker::kQueueLimit, '\x07'));
  ASSERT_TRUE(headless.tones->WaitUntilBlocked());
  auto ended = std::async(std::launch::async, [&] { return RunToEnd([&] { AbortRun(run); }); });
  const bool room = headless.RoomComes();
  headless.tones->Release(-1);
  EXPECT_TRUE(room) << "the echo beeps are still queued";
  EXPECT_EQ(ended.get().exitStatus, 0);
  EXPECT_EQ(Beeps(), 2) << "the one sounding and the abort's own";
  EXPECT_TRUE(Clicked());
}

// A finish and the error report keep every beep of echoed text, after what they show.
TEST_F(EndingsTest, FinishAndReportKeepTheEchoBeeps) {
  console.WriteText("\x07\x07");
  RunToEnd([&] { FinishRun(run); });
  EXPECT_EQ(Beeps(), 2);
  support::HeadlessConsole reported;
  orivane::Run failed{*reported.console};
  reported.console->WriteText("\x07\x07");
  RunToEnd([&] { ReportError(failed, 61, 202); });
  int beeps = 0;
  for (const Tone& tone : reported.SoundedTones()) beeps += tone == Speaker::kBeep;
  EXPECT_EQ(beeps, 2 + 3);
}

}  // namespace
}  // namespace orivane
