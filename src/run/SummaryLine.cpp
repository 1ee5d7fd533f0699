#include "run/SummaryLine.h"

#include "cp437/Cp437Bytes.h"
#include "run/ScreenLayout.h"
#include "run/TextColors.h"

namespace orivane {

void ShowSummaryLine(Console& console, int row, BytesView label, BytesView value) {
  // The label and the blanks up to the values are one piece of text, as they always were.
  Bytes padded(label);
  padded.resize(static_cast<std::size_t>(layout::kSummaryValueColumn - layout::kSummaryLabelColumn),
                ' ');
  console.MoveCursor(row, layout::kSummaryLabelColumn);
  WriteInColors(console, kBrightText, padded);
  WriteInColors(console, kValueText, value);
  console.NewLine();
  SetTextColors(console, kPlainText);
}

}  // namespace orivane
