/*
 * Makes runs of blanks, refusing a negative count before the conversion to size_t makes it huge.
 */
#include "text/Bytes.h"

#include "errors/ErrorNumbers.h"
#include "errors/RunError.h"

namespace orivane {

Bytes Blanks(int n) {
  if (n < 0 || n > static_cast<int>(kMaxTextLength)) throw RunError(errors::kBadArgument);
  return Bytes(static_cast<std::size_t>(n), ' ');
}

}  // namespace orivane
