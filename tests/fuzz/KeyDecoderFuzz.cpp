// libFuzzer on the key decoder. An input is a sequence of reads, each [delay][length][bytes]:
// `delay` milliseconds of simulated time pass, then the `length` bytes arrive in one read (a last
// read cut short brings what there is). After the last read, time runs on until nothing is
// pending. RunDecoderScript checks the decoder's promises along the way.
#include "FuzzCheck.h"
#include "KeyDecoderScript.h"

namespace orivane {

std::optional<std::string> CheckFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (auto failure = RunDecoderScript(data, size)) return "key decoder: " + *failure;
  return std::nullopt;
}

}  // namespace orivane
