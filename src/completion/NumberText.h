#pragma once

#include "text/Bytes.h"

namespace orivane {

// How the error report writes an integer: a blank (a minus sign when negative), the digits, and
// a trailing blank. 75 gives " 75 ".
Bytes NumberText(int number);

}  // namespace orivane
