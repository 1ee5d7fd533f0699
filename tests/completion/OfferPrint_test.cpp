#include "completion/OfferPrint.h"

#include <gtest/gtest.h>

#include "completion/CompletionTestSupport.h"
#include "completion/Endings.h"
#include "run/TitleScreen.h"
#include "support/TemporaryDirectory.h"

namespace orivane {
namespace {

using support::Ending;

constexpr char kBanner[] = "ABC banner bytes\r\n";

// The run as the rendering leaves it: file open and written, the progress line red on row 9 with
// the cursor right behind its last character, the file name line on row 7.
class OfferPrintTest : public testing::Test {
 protected:
  OfferPrintTest() {
    run.commandInterpreter = interpreter.Program();
    run.settings.fileName = "ABC.BAN";
    run.settings.printCommand = "PRINT ABC.BAN";
    run.bannerFile.OpenBannerFile("ABC.BAN");
    run.bannerFile.WriteBanner(kBanner);
    run.currentStage = 202;
    console.SetColors(7, 0, 0);
    console.MoveCursor(7, 20);
    console.WriteText("Writing characters to ");
    console.SetColors(15, 0, 0);
    console.WriteText("ABC.BAN");
    // A marker in column 80, just outside the columns 1 to 79 that the phase blanks on this row.
    console.MoveCursor(7, 80);
    console.WriteText("Z");
    console.MoveCursor(9, 1);
    console.SetColors(15, 4, 0);
    console.WriteText(" ABC");
    // Neither the start-up shape (6, 7) nor the question's (11, 12), so that a change to either
    // one shows.
    console.SetCursorShape(7, 8);
  }

  // OfferPrint with the main sequence's error trap around it.
  Ending Offer() {
    // The stage is read when the error is caught, not when the phase starts: a failed print
    // reports 470, although the fixture set 202. ReportError ends the run itself, and the outer
    // RunToEnd turns that into an exit status.
    return support::RunToEnd([&] {
      try {
        OfferPrint(run);
      } catch (const RunError& error) {
        ReportError(run, error.Number(), run.currentStage);
      }
    });
  }

  // Declared first because the order matters: the test has to be inside the directory before the
  // constructor opens ABC.BAN by its bare name, and the directory has to outlive the run that
  // holds the file.
  support::TemporaryDirectory dir{support::TemporaryDirectory::kMoveIn};
  support::FakeInterpreter interpreter{dir};
  support::HeadlessConsole headless{CursorState{1, 1, CursorShape{6, 7}, true}};
  Console& console = *headless.console;
  orivane::Run run{console};
  const Screen& screen = headless.Screen();
};

TEST_F(OfferPrintTest, AsksOnRowTwelveWithTheFileClosedAndTheProgressLineEnded) {
  // No key: the wait runs out of script, and the screen is as the user sees it while asked.
  EXPECT_THROW(OfferPrint(run), support::ScriptExhausted);

  EXPECT_FALSE(run.bannerFile.IsOpen());
  EXPECT_EQ(support::ReadFile(dir / "ABC.BAN"), kBanner);
  EXPECT_EQ(run.currentStage, 470);
  EXPECT_EQ(headless.Text(9, 1, 6), " ABC  ");
  EXPECT_EQ(screen.At(9, 5), (Cell{' ', 15, 4, false}));  // one red blank closes the line
  EXPECT_EQ(screen.At(9, 6), (Cell{' ', 7, 0, false}));
  for (int column = 1; column <= 79; ++column) {
    EXPECT_EQ(screen.At(7, column), (Cell{' ', 7, 0, false})) << column;
  }
  EXPECT_EQ(screen.At(7, 80).byte, 'Z');
  // The question is 27 characters long and starts at column 2, so it fills columns 2 to 28 and
  // leaves the cursor at 29.
  EXPECT_EQ(headless.Text(12, 1, 29), " Print ABC.BAN now?  (Y/N)   ");
  for (int column = 2; column <= 28; ++column) {
    EXPECT_EQ(screen.At(12, column).foreground, 15) << column;
    EXPECT_EQ(screen.At(12, column).background, 0) << column;
  }
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), 29);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.Shape(), (CursorShape{11, 12}));
  EXPECT_EQ(headless.backend.Waits(), 1);
}

class SkipAnswerTest : public OfferPrintTest, public testing::WithParamInterface<Bytes> {};

TEST_P(SkipAnswerTest, GoesStraightToTheFinish) {
  headless.backend.Type({GetParam()});

  const Ending ending = Offer();

  EXPECT_EQ(ending.exitStatus, 0);
  EXPECT_FALSE(interpreter.Ran());
  EXPECT_EQ(headless.backend.ExternalCommands(), 0);
  EXPECT_EQ(headless.Text(12, 1, 80), "Finished! " + Bytes(70, ' '));
  EXPECT_EQ(headless.Text(9, 1, 5), " ABC ");  // no title screen: the run's screen stays
  // Row 1 without the title shows that a no never reaches the print screen.
  EXPECT_NE(headless.Text(1, 1, 14), " ORIVANE  v1.2");
  EXPECT_EQ(screen.CursorRow(), 15);
  EXPECT_EQ(run.currentStage, 600);
}

// ESC is a plain no here; a two-byte key is never "Y", not even one whose scan code is the
// letter's byte.
INSTANTIATE_TEST_SUITE_P(Keys, SkipAnswerTest,
                         testing::Values(Bytes("N"), Bytes("n"), support::kEsc, support::kEnter,
                                         Bytes(" "), Bytes("5"), support::kF1,
                                         support::ScanKey('Y'), support::ScanKey('y')));

class PrintAnswerTest : public OfferPrintTest, public testing::WithParamInterface<Bytes> {};

TEST_P(PrintAnswerTest, HandsTheClosedFileToTheInterpreterUnderTheTitle) {
  headless.backend.Type({GetParam()});

  const Ending ending = Offer();

  EXPECT_EQ(ending.exitStatus, 0);
  // The record holds one argument per line, so the command went over as a single argument, space
  // included.
  EXPECT_EQ(interpreter.Arguments(), "/C\nPRINT ABC.BAN\n");
  EXPECT_EQ(interpreter.Banner(), kBanner);
  EXPECT_EQ(headless.backend.ExternalCommands(), 1);
  EXPECT_EQ(headless.Text(1, 1, 77), titleText);
  EXPECT_EQ(screen.At(1, 1).background, 1);
  EXPECT_EQ(headless.Text(2, 1, 80), Bytes(80, ' '));
  EXPECT_EQ(headless.Text(3, 1, 30), "  ABC.BAN Sent to PRN Device  ");
  EXPECT_EQ(screen.At(3, 3), (Cell{'A', 15, 0, false}));
  // Rows 4 to 11 are the interpreter's: the program writes nothing there.
  for (int row = 4; row <= 11; ++row) EXPECT_EQ(headless.Text(row, 1, 80), Bytes(80, ' '));
  EXPECT_EQ(headless.Text(12, 1, 10), "Finished! ");
  EXPECT_EQ(screen.At(12, 1), (Cell{'F', 15, 0, false}));
  EXPECT_EQ(screen.CursorRow(), 15);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Shape(), (CursorShape{6, 7}));  // the start-up shape is back at the end
}

INSTANTIATE_TEST_SUITE_P(Keys, PrintAnswerTest, testing::Values(Bytes("Y"), Bytes("y")));

TEST_F(OfferPrintTest, KeyTypedDuringRenderingAnswersWithoutAWait) {
  headless.backend.TypeAhead(console.GetKeyboard(), {"y"});
  const Ending ending = Offer();
  EXPECT_EQ(ending.exitStatus, 0);
  // No wait at all: the phase takes the key already queued and does not discard it before asking.
  EXPECT_EQ(headless.backend.Waits(), 0);
  EXPECT_TRUE(interpreter.Ran());
}

TEST_F(OfferPrintTest, EmptyBannerFileIsPrintedToo) {
  run.bannerFile.OpenBannerFile("ABC.BAN");  // empties it
  headless.backend.Type({"Y"});
  Offer();
  EXPECT_TRUE(interpreter.Ran());
  EXPECT_EQ(interpreter.Banner(), "");
}

struct PrintFailure {
  const char* name;
  const char* comspec;  // nullptr: none; "@" stands for the test's directory
  // Columns 1 to 20 of row 8, padded with blanks to the full 20.
  const char* errorLine;
};

class PrintFailureTest : public OfferPrintTest, public testing::WithParamInterface<PrintFailure> {};

TEST_P(PrintFailureTest, ReportsAtStage470BelowTheSentLine) {
  const PrintFailure& c = GetParam();
  support::WriteFile(dir / "plain.txt", "not a program\n", 0644);
  std::optional<std::string> value;
  // The first character is dropped unchecked, so a comspec that is not null must begin with "@":
  // "@/command.com" becomes the directory followed by "/command.com". A null one leaves the value
  // empty, which stands for no interpreter.
  if (c.comspec) value = dir.Path().string() + std::string(c.comspec).substr(1);
  run.commandInterpreter = value;
  headless.backend.Type({"Y"});

  const Ending ending = Offer();

  EXPECT_EQ(ending.exitStatus, 0);
  EXPECT_EQ(headless.Text(3, 1, 28), "  ABC.BAN Sent to PRN Device");
  // The report starts two rows below the cursor, which the sent line left on row 4: banner on 6,
  // numbers on 8 and 9, cursor at the end on 12.
  EXPECT_EQ(headless.Text(6, 1, 23), " **** ERROR Abort **** ");
  EXPECT_EQ(headless.Text(8, 1, 20), c.errorLine);
  EXPECT_EQ(headless.Text(9, 1, 19), "Errot Line:    470 ");
  EXPECT_EQ(headless.Text(12, 1, 10), Bytes(10, ' '));  // no finish
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(support::ReadFile(dir / "ABC.BAN"), kBanner);
}

// A missing file in an existing directory gives 53, a missing directory 76, a file without execute
// permission 75, and no interpreter at all 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintFailureTest,
    testing::Values(PrintFailure{"NoComspec", nullptr, "Error Number:  5    "},
                    PrintFailure{"MissingFile", "@/command.com", "Error Number:  53   "},
                    PrintFailure{"MissingDirectory", "@/dos/command.com", "Error Number:  76   "},
                    PrintFailure{"NotExecutable", "@/plain.txt", "Error Number:  75   "}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace orivane
