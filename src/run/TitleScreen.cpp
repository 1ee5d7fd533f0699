#include "run/TitleScreen.h"

#include "cp437/Cp437Bytes.h"
#include "run/ScreenLayout.h"
#include "run/TextColors.h"

namespace orivane {

namespace {

// The title as the program has always shown it, blanks and all; the program's version for
// everything else is the build's, which may move on without the title.
constexpr BytesView kTitleBar =
    " ORIVANE  v1.2                                                               ";
static_assert(kTitleBar.size() == layout::kTitleBarWidth, "the title fills the title bar");

}  // namespace

const Bytes titleText(kTitleBar);

void ShowTitleScreen(Run& run) {
  Console& console = run.console;
  console.ClearScreen();
  SetTextColors(console, kTitleBarText);
  console.WriteText(titleText);
  console.NewLine();
}

}  // namespace orivane
