/*
 * Asks whether to print the closed banner file, then finishes the run.
 */
#pragma once

#include "run/Run.h"

namespace orivane {

[[noreturn]] void OfferPrint(Run& run);

}  // namespace orivane
