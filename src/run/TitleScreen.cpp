#include "run/TitleScreen.h"

namespace orivane {

const Bytes titleText = Bytes(" ORIVANE  v1.2") + Bytes(63, ' ');

void ShowTitleScreen(Run& run) {
  Console& console = run.console;
  console.ClearScreen();
  console.SetColors(15, 1, 0);
  console.WriteText(titleText);
  console.NewLine();
}

}  // namespace orivane
