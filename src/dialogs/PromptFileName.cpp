#include "dialogs/PromptFileName.h"

#include <cstdint>

#include "console/KeyCodes.h"
#include "cp437/Cp437Case.h"
#include "run/ScreenLayout.h"
#include "run/Stages.h"
#include "run/TextColors.h"

namespace orivane {

namespace {

constexpr std::size_t kNameLimit = 8;

// Digits, the colon and A-Z, tested after ToUpper. Two-byte keys start with 0 and so never pass.
bool IsNameCharacter(std::uint8_t code) {
  return (code >= '0' && code <= ':') || (code >= 'A' && code <= 'Z');
}

}  // namespace

PromptOutcome PromptFileName(Run& run) {
  Console& console = run.console;
  console.MoveCursor(layout::kFileNameRow, layout::kFileNamePromptColumn);
  console.WriteText(layout::kFileNamePrompt);
  WriteInColors(console, kNameFieldText, "        .BAN");
  console.NewLine();
  console.MoveCursor(layout::kFileNameRow, layout::kFileNameFieldColumn);

  // While the wait runs the cursor stands at the field's column plus the name's length; the erase
  // relies on it.
  Bytes name;
  for (;;) {
    run.currentStage = stage::kFileNameKey;
    const Bytes key = ToUpper(console.WaitKey());
    const auto code = static_cast<std::uint8_t>(key[0]);

    if (code == kEscKey) return PromptOutcome::Aborted;
    if (code == kEnterKey) {
      run.currentStage = stage::kFileName;
      if (name.empty()) {
        console.RefuseKey();
        continue;
      }
      run.settings.fileName = name + ".BAN";
      return PromptOutcome::Completed;
    }
    if (code == kBackspaceKey && !name.empty()) {
      const int column = console.CursorColumn() - 1;
      console.MoveCursor(layout::kFileNameRow, column);
      console.WriteText(" ");  // still 15 on 4: the field stays red
      console.MoveCursor(layout::kFileNameRow, column);
      name.pop_back();
      continue;
    }
    if (name.size() == kNameLimit || !IsNameCharacter(code)) {
      console.RefuseKey();
      continue;
    }
    name += key;
    console.WriteText(key);
  }
}

}  // namespace orivane
