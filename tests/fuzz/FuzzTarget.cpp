// The libFuzzer entry of every fuzz target: a check that does not hold is a crash, with its words.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto failure = orivane::CheckFuzzInput(data, size)) {
    std::fprintf(stderr, "fuzz check: %s\n", failure->c_str());
    __builtin_trap();
  }
  return 0;
}
