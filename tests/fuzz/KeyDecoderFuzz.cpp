// libFuzzer on the key decoder. An input is a sequence of reads, each [delay][length][bytes]:
// `delay` milliseconds of simulated time pass, then the `length` bytes arrive in one read (a last
// read cut short brings what there is). After the last read, time runs on until nothing is
// pending. RunDecoderScript checks the decoder's promises along the way; a broken one is a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "KeyDecoderScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto failure = orivane::RunDecoderScript(data, size)) {
    std::fprintf(stderr, "key decoder: %s\n", failure->c_str());
    __builtin_trap();
  }
  return 0;
}
