#pragma once

#include "cp437/Cp437Bytes.h"

namespace orivane {

// Code page 437 text in capitals: a-z and the seven code page 437 letters with a capital of
// their own; everything else as it is.
Bytes ToUpper(BytesView text);

}  // namespace orivane
