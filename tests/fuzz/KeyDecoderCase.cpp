// The key decoder's replay runs each input as the fuzz target does.
#include "FuzzCase.h"
#include "KeyDecoderScript.h"

namespace orivane {

std::optional<std::string> RunFuzzCase(const std::uint8_t* data, std::size_t size) {
  return RunDecoderScript(data, size);
}

}  // namespace orivane
