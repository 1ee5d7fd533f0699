#pragma once

#include "console/Console.h"
#include "cp437/Cp437Bytes.h"

namespace orivane {

// One line of the settings summary on `row`: the label in bright white from the summary's label
// column, the value in yellow from its value column. The cursor goes on to the next row and the
// colours are plain again.
void ShowSummaryLine(Console& console, int row, BytesView label, BytesView value);

}  // namespace orivane
