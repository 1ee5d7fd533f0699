#pragma once

#include "app/Run.h"

namespace orivane {

[[noreturn]] void OfferPrint(Run& run);

}  // namespace orivane
